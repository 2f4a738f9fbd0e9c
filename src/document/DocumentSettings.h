#pragma once

#include "model/ColumnValues.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace orlev {

// Keys of the document's display settings.
namespace SettingKey {
inline const QString gridSize = QStringLiteral("gridSize");
inline const QString Distans = QStringLiteral("Distans");
inline const QString kolumnVidder = QStringLiteral("kolumnVidder");
inline const QString bakgrundsColor = QStringLiteral("bakgrundsColor");
inline const QString tabellRandLight = QStringLiteral("tabellRandLight");
inline const QString tabellRandDark = QStringLiteral("tabellRandDark");
inline const QString HandelseColor = QStringLiteral("HandelseColor");
inline const QString linjeColor = QStringLiteral("linjeColor");
inline const QString huvudLinjeStorlek = QStringLiteral("huvudLinjeStorlek");
inline const QString annanLinjeStorlek = QStringLiteral("annanLinjeStorlek");
inline const QString extraKolumnerSist = QStringLiteral("extraKolumnerSist");
inline const QString sparaSomJPG = QStringLiteral("sparaSomJPG");
inline const QString visaAvvikelser = QStringLiteral("visaAvvikelser");
inline const QString visaBarriarer = QStringLiteral("visaBarriarer");
inline const QString visaOrsaker = QStringLiteral("visaOrsaker");
inline const QString visaTextrutor = QStringLiteral("visaTextrutor");
inline const QString toppJusteradeH = QStringLiteral("toppJusteradeH");
inline const QString visaUtskriftsYta = QStringLiteral("visaUtskriftsYta");
inline const QString utskriftsInstallning = QStringLiteral("utskriftsInstallning");
inline const QString bildSkala = QStringLiteral("bildSkala");
inline const QString visaVarningar = QStringLiteral("visaVarningar");
} // namespace SettingKey

// The document's display settings (`DokumentParametrar`): an ordered
// dictionary from key to value. Every value is held in its written form
// (WrittenForms), whether it came from the defaults, the preferences or a
// file, and every typed getter converts through the same helpers, so a
// setting behaves the same wherever it came from. A value that does not
// convert gives the key's default. Keys are never removed; a file may add
// keys of its own, which are kept and written back.
class DocumentSettings {
public:
    // The 21 settings with their defaults, in their storing order.
    DocumentSettings();

    // Number of entries, and the key and stored text at a position.
    int count() const { return entries_.count(); }
    QString keyAt(int index) const { return entries_.keyAt(index); }
    QString valueAt(int index) const { return entries_.valueAt(index); }
    bool contains(const QString& key) const { return entries_.contains(key); }

    // The stored text; the key's default text when the key is missing.
    QString text(const QString& key) const;
    // Stores a text as it stands (adds the key when it is new).
    void setText(const QString& key, const QString& value);

    // Typed reads and writes through the written forms.
    int integer(const QString& key) const;
    double real(const QString& key) const;
    bool boolean(const QString& key) const;
    quint32 colour(const QString& key) const;
    void setInteger(const QString& key, int value);
    void setReal(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void setColour(const QString& key, quint32 value);

    // The written default of one of the 21 keys; empty for any other key.
    static QString defaultText(const QString& key);
    // The 21 keys in storing order.
    static QList<QString> standardKeys();

    // Named reads of the 21 settings. Values that would make drawing divide
    // by zero fall back to the default: gridSize() is above 0 and bildSkala()
    // stays within the zoom range. Spacings and line widths stay within their
    // ranges (ValueRanges), whatever text is stored.
    int gridSize() const;
    int distans() const;
    QString kolumnVidder() const { return text(SettingKey::kolumnVidder); }
    quint32 bakgrundsColor() const { return colour(SettingKey::bakgrundsColor); }
    quint32 tabellRandLight() const { return colour(SettingKey::tabellRandLight); }
    quint32 tabellRandDark() const { return colour(SettingKey::tabellRandDark); }
    quint32 handelseColor() const { return colour(SettingKey::HandelseColor); }
    quint32 linjeColor() const { return colour(SettingKey::linjeColor); }
    double huvudLinjeStorlek() const;
    double annanLinjeStorlek() const;
    bool extraKolumnerSist() const { return boolean(SettingKey::extraKolumnerSist); }
    bool sparaSomJPG() const { return boolean(SettingKey::sparaSomJPG); }
    bool visaAvvikelser() const { return boolean(SettingKey::visaAvvikelser); }
    bool visaBarriarer() const { return boolean(SettingKey::visaBarriarer); }
    bool visaOrsaker() const { return boolean(SettingKey::visaOrsaker); }
    bool visaTextrutor() const { return boolean(SettingKey::visaTextrutor); }
    bool toppJusteradeH() const { return boolean(SettingKey::toppJusteradeH); }
    bool visaUtskriftsYta() const { return boolean(SettingKey::visaUtskriftsYta); }
    QString utskriftsInstallning() const { return text(SettingKey::utskriftsInstallning); }
    double bildSkala() const;
    bool visaVarningar() const { return boolean(SettingKey::visaVarningar); }

    // The zoom range of the picture.
    static constexpr double kMinZoom = 0.512;
    static constexpr double kMaxZoom = 5.96046447753906;

    bool operator==(const DocumentSettings& other) const { return entries_ == other.entries_; }
    bool operator!=(const DocumentSettings& other) const { return !(*this == other); }

private:
    // The same ordered, exact-key list an event keeps its column values in.
    ColumnValues entries_;
};

} // namespace orlev
