#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace orlev {

class ClickLabel;

// The About window, also shown as the start-up splash. At most one exists:
// reach it through AboutFonsterInstance(). It deletes itself when closed.
class AboutFonster : public QWidget {
    Q_OBJECT
public:
    // How long the splash stays up.
    static constexpr int kSplashMilliseconds = 2000;

    // The open About window, or a new one (shown) when none is open.
    static AboutFonster* AboutFonsterInstance();
    // The open About window, or nullptr.
    static AboutFonster* openWindow();

    // The start-up splash: no dismiss button, kept above the other windows;
    // closes itself after 2 seconds.
    void Flash();
    // Brings the window to the front (the About command).
    void bringToFront();

    // True while the version label shows the build date.
    bool visarDatum = false;

    // Controls, named as the window's design names them.
    QLabel* appNamnet = nullptr;
    QLabel* Label3 = nullptr;
    ClickLabel* versionen = nullptr;
    QPushButton* DismissButton = nullptr;
    ClickLabel* SupportLabel = nullptr;
    QTimer* Countdowner = nullptr;
    ClickLabel* logoRuta = nullptr;
    QLabel* Canvas1 = nullptr;
    QLabel* ikonbild = nullptr;
    QLabel* Label1 = nullptr;
    ClickLabel* SupportLabel1 = nullptr;

    // Handlers.
    void versionen_MouseDown();
    void SupportLabel_MouseUp();
    void SupportLabel1_MouseUp();
    void logoRuta_MouseUp();
    void Countdowner_Action();
    bool FileClose_Action();

private:
    AboutFonster();
    void CreateControls();
    void AddMenuHandlers();
    void Event_Open();
    void composeMail(const QString& address, const QString& body);
};

} // namespace orlev
