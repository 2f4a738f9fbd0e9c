#pragma once

#include <QByteArray>

namespace orlev::test {

// While it lives, the variable `name` of this process's environment (and of
// the programs it starts) holds `value`, or is unset for an empty value;
// then it is as it was.
class ChangedVariable {
public:
    ChangedVariable(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name_);
        else
            qputenv(name_, value);
    }
    ~ChangedVariable()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    ChangedVariable(const ChangedVariable&) = delete;
    ChangedVariable& operator=(const ChangedVariable&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray saved_;
};

} // namespace orlev::test
