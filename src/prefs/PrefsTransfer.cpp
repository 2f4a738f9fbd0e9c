// Carrying the document's preferences into the window's controls and back.
#include "prefs/wiHPrefs.h"

#include "core/WrittenForms.h"
#include "document/AnalysisDocument.h"
#include "editors/EditorConversions.h"
#include "editors/FargValjarRuta.h"
#include "platform/Platform.h"
#include "prefs/EventColumnList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace orlev {

namespace {

// The setting behind each plain check box, in storing order.
struct SwitchSetting {
    const QString* key;
    QCheckBox* wiHPrefs::*box;
};

const SwitchSetting kSwitches[] = {
    {&SettingKey::extraKolumnerSist, &wiHPrefs::extraKSistCheckBox},
    {&SettingKey::sparaSomJPG, &wiHPrefs::saveAsJPGCheck},
    {&SettingKey::visaAvvikelser, &wiHPrefs::AMasterCheckBox},
    {&SettingKey::visaBarriarer, &wiHPrefs::BMasterCheckBox},
    {&SettingKey::visaOrsaker, &wiHPrefs::OMasterCheckBox},
    {&SettingKey::visaTextrutor, &wiHPrefs::TMasterCheckBox},
    {&SettingKey::toppJusteradeH, &wiHPrefs::toppJustHCheckBox},
};

template <int N>
void showFlags(QCheckBox* (&boxes)[N], const QList<bool>& flags)
{
    for (int i = 0; i < N && i < flags.size(); ++i)
        boxes[i]->setChecked(flags.at(i));
}

template <int N>
void storeFlags(QCheckBox* const (&boxes)[N], QList<bool>& flags)
{
    for (int i = 0; i < N && i < flags.size(); ++i)
        flags[i] = boxes[i]->isChecked();
}

} // namespace

void wiHPrefs::SetupPrefs()
{
    const AnalysisDocument& doc = *myWindow;
    const DocumentSettings& settings = doc.DokumentParametrar;

    // Only entries all three column arrays hold are shown; nothing reads
    // past the end of a shorter one.
    hKolumnLista->setRowCount(0);
    antalKolumner = static_cast<int>(std::min({doc.HKolumnNamn.size(), doc.HKolumnAktiv.size(),
                                               doc.HKolumnRitas.size()}));
    for (int i = 0; i < antalKolumner; ++i)
        EventColumnList::appendRow(*hKolumnLista, doc.HKolumnNamn.at(i), doc.HKolumnAktiv.at(i),
                                   doc.HKolumnRitas.at(i));

    fargValjare->SetFarg(settings.colour(SettingKey::bakgrundsColor));
    for (const SwitchSetting& entry : kSwitches)
        (this->*entry.box)->setChecked(settings.boolean(*entry.key));
    fargValjareL->SetFarg(settings.colour(SettingKey::linjeColor));
    linesizeField->setText(WrittenForms::fromReal(settings.real(SettingKey::huvudLinjeStorlek)));

    if (doc.HKolumnAktiv.size() != doc.HKolumnRitas.size())
        Platform::instance().showMessage(this, QStringLiteral("Kolumnmystik!"));

    showFlags(OCheckBox, doc.OKolumnRitas);
    showFlags(ACheckBox, doc.AKolumnRitas);
    showFlags(BCheckBox, doc.BKolumnRitas);
    showFlags(TCheckBox, doc.TKolumnRitas);
}

void wiHPrefs::SavePrefs()
{
    AnalysisDocument& doc = *myWindow;
    DocumentSettings& settings = doc.DokumentParametrar;

    settings.setColour(SettingKey::bakgrundsColor, fargValjare->GetFarg());
    for (const SwitchSetting& entry : kSwitches)
        settings.setBool(*entry.key, (this->*entry.box)->isChecked());
    settings.setColour(SettingKey::linjeColor, fargValjareL->GetFarg());
    // The other lines are half a unit thinner than the main line.
    const double lineSize = EditorConversions::realFromField(linesizeField->text(),
                                                             ValueRanges::kLineWidth);
    settings.setReal(SettingKey::huvudLinjeStorlek, lineSize);
    settings.setReal(SettingKey::annanLinjeStorlek,
                     ValueRanges::clamp(lineSize - 0.5, ValueRanges::kLineWidth, 0.0));

    // The columns the document had keep their places; their flags come
    // from their rows. The first three are always active.
    for (int i = 0; i < antalKolumner; ++i) {
        doc.HKolumnAktiv[i] = EventColumnList::isActive(*hKolumnLista, i);
        doc.HKolumnRitas[i] = EventColumnList::isDrawn(*hKolumnLista, i);
    }

    // Added rows whose active box is still checked become new columns at the
    // end, the three arrays growing together; the others leave the list. A
    // document whose arrays disagree in length first has the short ones
    // lengthened (no name, inactive, not drawn), so a new column's entries
    // share one index.
    if (hKolumnLista->rowCount() > antalKolumner) {
        const qsizetype n = std::max({doc.HKolumnNamn.size(), doc.HKolumnAktiv.size(),
                                      doc.HKolumnRitas.size()});
        doc.HKolumnNamn.resize(n);
        doc.HKolumnAktiv.resize(n, false);
        doc.HKolumnRitas.resize(n, false);
    }
    int row = antalKolumner;
    while (row < hKolumnLista->rowCount()) {
        if (!EventColumnList::isActive(*hKolumnLista, row)) {
            hKolumnLista->removeRow(row);
            continue;
        }
        doc.HKolumnNamn.append(EventColumnList::name(*hKolumnLista, row));
        doc.HKolumnAktiv.append(true);
        doc.HKolumnRitas.append(EventColumnList::isDrawn(*hKolumnLista, row));
        ++row;
    }

    storeFlags(OCheckBox, doc.OKolumnRitas);
    storeFlags(ACheckBox, doc.AKolumnRitas);
    storeFlags(BCheckBox, doc.BKolumnRitas);
    storeFlags(TCheckBox, doc.TKolumnRitas);
}

} // namespace orlev
