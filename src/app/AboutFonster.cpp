/*
 * Builds the single About window: a fixed 500 × 400 tool window with the program name, version,
 * description, icon credit, two support mail links and a clickable maker logo strip.
 * AboutFonsterInstance creates and shows it, and openWindow looks it up, both through one guarded
 * pointer. The constructor creates the controls, adds the Close action, fills in the name and
 * version, then centres the window on the primary screen. Flash turns it into a splash: it hides
 * the OK button, keeps the window on top and starts a single-shot timer whose timeout closes it.
 */
#include "app/AboutFonster.h"

#include "core/BuildDate.h"
#include "app/ClickLabel.h"
#include "commands/CommandTable.h"
#include "core/ProgramVersion.h"
#include "app/SupportMail.h"
#include "app/SupportSettings.h"
#include "platform/Platform.h"
#include "resources/Logos.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace orlev {

namespace {

// The QPointer turns null once the window is deleted (it deletes itself on close), so the next
// request builds a new window instead of reaching a deleted one.
QPointer<AboutFonster>& openInstance()
{
    static QPointer<AboutFonster> instance;
    return instance;
}

const char kLinkStyle[] = "color: #0B0CDE; text-decoration: underline;";

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

ClickLabel* makeLink(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* link = new ClickLabel(text, parent);
    link->setGeometry(geometry);
    link->setStyleSheet(QString::fromLatin1(kLinkStyle));
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

// Only a newly created window is shown here; an already open one is returned as it is, without
// being shown or raised again.
AboutFonster* AboutFonster::AboutFonsterInstance()
{
    QPointer<AboutFonster>& instance = openInstance();
    if (!instance) {
        instance = new AboutFonster;
        instance->show();
    }
    return instance;
}

// Never creates a window: returns null when none is open.
AboutFonster* AboutFonster::openWindow()
{
    return openInstance();
}

AboutFonster::AboutFonster()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutFonster"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the About window never ends the application on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(500, 400);
    setWindowTitle(QString());
    CreateControls();
    AddMenuHandlers();
    // Must follow CreateControls, because it writes into appNamnet and versionen.
    Event_Open();
    // Without a primary screen the window keeps its default position; otherwise its rectangle is
    // centred on the screen's available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void AboutFonster::CreateControls()
{
    appNamnet = makeLabel(this, QString(), QRect(120, 14, 360, 40));
    QFont titleFont(QStringLiteral("Calibri"));
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    appNamnet->setFont(titleFont);

    Label3 = makeLabel(this,
                       QStringLiteral("ORLEV helps you analyse incidents and accidents as events "
                                      "on a time line, with deviations, barriers and causes.\n"
                                      "Made with the Qt toolkit, used under the GNU LGPL."),
                       QRect(20, 193, 460, 51));
    Label3->setWordWrap(true);

    // The placeholder text is replaced by the version in Event_Open.
    versionen = new ClickLabel(QStringLiteral("v x"), this);
    versionen->setGeometry(120, 66, 360, 20);
    connect(versionen, &ClickLabel::pressed, this, &AboutFonster::versionen_MouseDown);

    DismissButton = new QPushButton(AccessKeys::assign({DynStrings::strOK()}).constFirst(), this);
    DismissButton->setGeometry(400, 319, 80, 22);
    DismissButton->setAutoDefault(false);
    DismissButton->setDefault(false);
    connect(DismissButton, &QPushButton::clicked, this, &QWidget::close);

    SupportLabel = makeLink(this, QStringLiteral("E-mail technical support"),
                            QRect(20, 320, 242, 20));
    connect(SupportLabel, &ClickLabel::released, this, &AboutFonster::SupportLabel_MouseUp);

    // Started only by Flash, so the About window opened normally never closes by itself.
    Countdowner = new QTimer(this);
    Countdowner->setInterval(kSplashMilliseconds);
    Countdowner->setSingleShot(true);
    connect(Countdowner, &QTimer::timeout, this, &AboutFonster::Countdowner_Action);

    logoRuta = new ClickLabel(this);
    logoRuta->setObjectName(QStringLiteral("logoRuta"));
    logoRuta->setGeometry(0, 352, 500, 48);
    logoRuta->setStyleSheet(
        QStringLiteral("#logoRuta { background: #FFFFFF; border: 1px solid #BFBFBF; }"));
    logoRuta->setCursor(Qt::PointingHandCursor);
    connect(logoRuta, &ClickLabel::released, this, &AboutFonster::logoRuta_MouseUp);

    // The logo lets mouse events through, so a click on it reaches logoRuta, which opens the
    // maker's web address.
    Canvas1 = new QLabel(logoRuta);
    Canvas1->setGeometry(175, 3, 150, 42);
    Canvas1->setPixmap(makerLogo());
    Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);

    ikonbild = new QLabel(this);
    ikonbild->setGeometry(20, 43, 70, 70);
    ikonbild->setPixmap(productLogo());
    ikonbild->setFocusPolicy(Qt::NoFocus);

    Label1 = makeLabel(this,
                       QStringLiteral("Toolbar icons: the desktop's icon theme, or drawn for ORLEV."),
                       QRect(20, 256, 460, 20));
    // The icon credit line is small print: smaller than the desktop's system
    // font (which is larger than this on every common desktop).
    QFont smallFont = Label1->font();
    smallFont.setPointSize(8);
    Label1->setFont(smallFont);

    SupportLabel1 = makeLink(this, QStringLiteral("E-mail user support"), QRect(20, 288, 242, 20));
    connect(SupportLabel1, &ClickLabel::released, this, &AboutFonster::SupportLabel1_MouseUp);
}

void AboutFonster::AddMenuHandlers()
{
    // The window's own Close command, on the same keys as the menu's, and on
    // Escape as any window that only shows something.
    auto* close = new QAction(DynStrings::strMenuFileClose(), this);
    close->setObjectName(QStringLiteral("FileClose"));
    QList<QKeySequence> keys;
    // When no FileClose menu entry is found, Escape is the only shortcut.
    if (const MenuEntry* entry = findMenuEntry(QStringLiteral("FileClose")))
        keys = keySequencesFor(*entry);
    keys << QKeySequence(Qt::Key_Escape);
    close->setShortcuts(keys);
    connect(close, &QAction::triggered, this, &AboutFonster::FileClose_Action);
    addAction(close);
}

void AboutFonster::Event_Open()
{
    appNamnet->setText(DynStrings::strHNamn());
    versionen->setText(ProgrammetsVersion());
}

void AboutFonster::Flash()
{
    DismissButton->hide();
    // The splash stays above the document windows that open while it shows,
    // in whatever order the window manager maps and focuses them. (Setting
    // the flag hides a shown window; bringToFront shows it again.)
    setWindowFlag(Qt::WindowStaysOnTopHint);
    bringToFront();
    Countdowner->start();
}

void AboutFonster::bringToFront()
{
    show();
    raise();
    activateWindow();
}

void AboutFonster::versionen_MouseDown()
{
    // visarDatum is true while the build date is shown; each press swaps between the date and the
    // version.
    if (visarDatum) {
        versionen->setText(ProgrammetsVersion());
    } else {
        // The build date and time in the current locale's short formats, joined by one space.
        const QDateTime built = GetBuildDate();
        const QLocale locale;
        versionen->setText(locale.toString(built.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                           + locale.toString(built.time(), QLocale::ShortFormat));
    }
    visarDatum = !visarDatum;
}

void AboutFonster::composeMail(const QString& address, const QString& body)
{
    // Both support links use the same subject, made from the version and the build date; only the
    // address and body differ.
    const QString subject = supportMailSubject(ProgrammetsVersion(), GetBuildDate());
    Platform::instance().openUrl(supportMailUrl(address, subject, body));
}

void AboutFonster::SupportLabel_MouseUp()
{
    composeMail(technicalSupportAddress(), DynStrings::strMailTechnicalSupport());
}

void AboutFonster::SupportLabel1_MouseUp()
{
    composeMail(userSupportAddress(), DynStrings::strMailUserSupport());
}

void AboutFonster::logoRuta_MouseUp()
{
    Platform::instance().openUrl(QUrl(makerWebAddress()));
}

void AboutFonster::Countdowner_Action()
{
    close();
}

// Always reports the command as handled.
bool AboutFonster::FileClose_Action()
{
    close();
    return true;
}

} // namespace orlev
