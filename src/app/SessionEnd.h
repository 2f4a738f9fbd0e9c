#pragma once

class QSessionManager;

namespace orlev {

// The session manager's save step at a logout, as the program takes part
// in it: it may ask the user (once the manager allows it), call the logout
// off, and say when it is done. QSessionManager cannot be made outside Qt,
// so tests script this instead.
class SessionEnd {
public:
    virtual ~SessionEnd();
    // Asks the session manager whether the user may be asked now, and waits
    // for the answer; false when no question may be asked.
    virtual bool allowsInteraction() = 0;
    // Calls the logout off (the user answered Cancel).
    virtual void cancel() = 0;
    // The questions are over: other programs may ask theirs.
    virtual void release() = 0;
};

// The session manager of the desktop.
class DesktopSessionEnd : public SessionEnd {
public:
    explicit DesktopSessionEnd(QSessionManager& manager) : manager_(manager) {}
    bool allowsInteraction() override;
    void cancel() override;
    void release() override;

private:
    QSessionManager& manager_;
};

} // namespace orlev
