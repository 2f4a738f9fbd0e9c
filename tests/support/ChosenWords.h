#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

namespace orlev::test {

// Words of another language for chosen keys ("DynStrings.strHkort" ->
// "Ev"); every other text keeps its default. Installed while it lives when
// made with `install`.
class ChosenWords : public QTranslator {
public:
    explicit ChosenWords(QHash<QByteArray, QString> words, bool install = false)
        : words_(std::move(words)), installed_(install)
    {
        if (installed_)
            QCoreApplication::installTranslator(this);
    }
    ~ChosenWords() override
    {
        if (installed_)
            QCoreApplication::removeTranslator(this);
    }
    ChosenWords(const ChosenWords&) = delete;
    ChosenWords& operator=(const ChosenWords&) = delete;

    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* key, const char*, int) const override
    {
        return words_.value(QByteArray(key));
    }

private:
    QHash<QByteArray, QString> words_;
    bool installed_;
};

} // namespace orlev::test
