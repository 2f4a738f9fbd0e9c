/*
 * Keeps each display setting as text in an ordered ColumnValues list, seeded from one table of 21
 * keys with their written defaults. Typed getters read the stored text, or the default text when
 * the key is missing, and convert it through WrittenForms. When that conversion fails, they use
 * the converted default instead. The named getters for spacing, line widths and zoom add range
 * limits on top of this.
 */
#include "document/DocumentSettings.h"

#include "core/WrittenForms.h"
#include "core/ValueRanges.h"

#include <algorithm>

namespace orlev {

namespace {

// key points at one of the SettingKey strings, and defaultText compares it by value.
struct DefaultSetting {
    const QString* key;
    QString value;
};

// The 21 settings in storing order, each with its default in written form.
const QList<DefaultSetting>& defaults()
{
    using namespace WrittenForms;
    // Built once on first use. Its order is the entry order of a new document and the order
    // standardKeys returns.
    static const QList<DefaultSetting> table = {
        {&SettingKey::gridSize, fromInt(20)},
        {&SettingKey::Distans, fromInt(60)},
        {&SettingKey::kolumnVidder, QStringLiteral("80")},
        {&SettingKey::bakgrundsColor, fromColour(0x00FFFFFF)},
        {&SettingKey::tabellRandLight, fromColour(0x00F0F0FF)},
        {&SettingKey::tabellRandDark, fromColour(0x00D0D0FF)},
        {&SettingKey::HandelseColor, fromColour(0x00FFFFF0)},
        {&SettingKey::linjeColor, fromColour(0x00000000)},
        {&SettingKey::huvudLinjeStorlek, fromReal(2.0)},
        {&SettingKey::annanLinjeStorlek, fromReal(1.5)},
        {&SettingKey::extraKolumnerSist, fromBool(true)},
        {&SettingKey::sparaSomJPG, fromBool(true)},
        {&SettingKey::visaAvvikelser, fromBool(true)},
        {&SettingKey::visaBarriarer, fromBool(true)},
        {&SettingKey::visaOrsaker, fromBool(true)},
        {&SettingKey::visaTextrutor, fromBool(true)},
        {&SettingKey::toppJusteradeH, fromBool(true)},
        {&SettingKey::visaUtskriftsYta, fromBool(false)},
        {&SettingKey::utskriftsInstallning, QStringLiteral("nil")},
        {&SettingKey::bildSkala, fromReal(1.25)},
        {&SettingKey::visaVarningar, fromBool(true)},
    };
    return table;
}

} // namespace

DocumentSettings::DocumentSettings()
{
    for (const DefaultSetting& setting : defaults())
        entries_.setValue(*setting.key, setting.value);
}

QString DocumentSettings::text(const QString& key) const
{
    // A missing standard key gives its default text; a missing key outside the table gives an
    // empty text.
    return entries_.contains(key) ? entries_.value(key) : defaultText(key);
}

void DocumentSettings::setText(const QString& key, const QString& value)
{
    entries_.setValue(key, value);
}

int DocumentSettings::integer(const QString& key) const
{
    // There are two fallbacks: the stored text, then the key's default, then 0 for a key with no
    // default. The real, boolean and colour readers below follow the same pattern.
    return WrittenForms::toInt(text(key), WrittenForms::toInt(defaultText(key), 0));
}

double DocumentSettings::real(const QString& key) const
{
    return WrittenForms::toReal(text(key), WrittenForms::toReal(defaultText(key), 0.0));
}

bool DocumentSettings::boolean(const QString& key) const
{
    return WrittenForms::toBool(text(key), WrittenForms::toBool(defaultText(key), false));
}

quint32 DocumentSettings::colour(const QString& key) const
{
    return WrittenForms::toColour(text(key), WrittenForms::toColour(defaultText(key), 0u));
}

void DocumentSettings::setInteger(const QString& key, int value)
{
    setText(key, WrittenForms::fromInt(value));
}

void DocumentSettings::setReal(const QString& key, double value)
{
    setText(key, WrittenForms::fromReal(value));
}

void DocumentSettings::setBool(const QString& key, bool value)
{
    setText(key, WrittenForms::fromBool(value));
}

void DocumentSettings::setColour(const QString& key, quint32 value)
{
    setText(key, WrittenForms::fromColour(value));
}

QString DocumentSettings::defaultText(const QString& key)
{
    for (const DefaultSetting& setting : defaults()) {
        // Linear scan of the 21 entries on every call.
        if (*setting.key == key)
            return setting.value;
    }
    return {};
}

QList<QString> DocumentSettings::standardKeys()
{
    QList<QString> keys;
    for (const DefaultSetting& setting : defaults())
        keys.append(*setting.key);
    return keys;
}

int DocumentSettings::gridSize() const
{
    const int value = integer(SettingKey::gridSize);
    // A zero or negative grid size gives the default (20) rather than a clamped value, so the
    // result is never 0; positive values are clamped to kSpacing. For example, a stored "0" gives
    // 20.
    return value > 0 ? ValueRanges::clamp(value, ValueRanges::kSpacing)
                     : WrittenForms::toInt(defaultText(SettingKey::gridSize), 20);
}

int DocumentSettings::distans() const
{
    // Unlike gridSize, there is no special case for zero or negative values: they go straight to
    // the kSpacing clamp.
    return ValueRanges::clamp(integer(SettingKey::Distans), ValueRanges::kSpacing);
}

double DocumentSettings::huvudLinjeStorlek() const
{
    return ValueRanges::clamp(real(SettingKey::huvudLinjeStorlek), ValueRanges::kLineWidth, 2.0);
}

double DocumentSettings::annanLinjeStorlek() const
{
    return ValueRanges::clamp(real(SettingKey::annanLinjeStorlek), ValueRanges::kLineWidth, 1.5);
}

double DocumentSettings::bildSkala() const
{
    const double value = real(SettingKey::bildSkala);
    // A zero or negative scale gives the default 1.25. Any other value is clamped to the zoom
    // range, so 10 becomes kMaxZoom and 0.1 becomes kMinZoom.
    if (value <= 0)
        return WrittenForms::toReal(defaultText(SettingKey::bildSkala), 1.25);
    return std::clamp(value, kMinZoom, kMaxZoom);
}

} // namespace orlev
