#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <charconv>
#include <functional>
#include <utility>

namespace orlev {

class QUORObjekt;

// Told of each element whose identifier a renumbering changed, with the
// identifier it had before.
using IdentifierChanges = std::function<void(QUORObjekt& element, const QString& before)>;

// An identifier put together from pieces and numbers on the stack. Handing
// it to a field changes the field only when it holds another identifier:
// renumbering a large analysis leaves most identifiers as they are, and
// comparing allocates nothing.
class IdentifierBuilder {
public:
    IdentifierBuilder& operator<<(QStringView piece)
    {
        chars_.append(piece.utf16(), piece.size());
        return *this;
    }

    // The number in decimal, as QString::number writes it.
    IdentifierBuilder& operator<<(long long number)
    {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        for (const char* c = digits; c != written.ptr; ++c)
            chars_.append(static_cast<char16_t>(*c));
        return *this;
    }

    QStringView view() const { return QStringView(chars_.data(), chars_.size()); }

    void assignTo(QString& field) const
    {
        if (field != view())
            field = view().toString();
    }

    // Gives `element` the identifier, telling `changes` when it had another.
    template <typename Element>
    void assignTo(Element& element, const IdentifierChanges& changes) const
    {
        if (element.IDNRStr == view())
            return;
        const QString before = std::exchange(element.IDNRStr, view().toString());
        if (changes)
            changes(element, before);
    }

private:
    QVarLengthArray<char16_t, 64> chars_;
};

} // namespace orlev
