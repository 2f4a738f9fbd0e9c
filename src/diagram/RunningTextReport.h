#pragma once

#include "diagram/StyledText.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace orlev {

class AnalysisDocument;
class Handelse;
class QUORObjekt;

// What the running-text report reads of a document.
struct ReportSource {
    const std::vector<std::unique_ptr<Handelse>>* events = nullptr; // Handelserna
    QStringList HKolumnNamn;       // event column headings; 3..7 standard, 8.. the user's
    int eventColumnCount = 0;      // entries of HKolumnAktiv
    QStringList AKolumnNamn;       // deviation headings (3 expected, 6 real outcome)
    bool extraKolumnerSist = true; // user columns after the standard ones
};

// Builds the running-text report: one block per event in time order with its
// texts, non-empty column values, barrier, deviation and whole cause tree;
// labels and headings are bold, the whole text "Calibri" at 12 points. Each
// report is a new object, so no report ever shares or empties another's text.
class RunningTextReport {
public:
    static constexpr const char* kFontFamily = "Calibri";
    static constexpr int kPointSize = 12;

    static StyledText build(const ReportSource& source);
    static ReportSource sourceOf(const AnalysisDocument& document);

    // Create Text Document: the report of `document`, as styled text. The
    // window's command shows it in a report window of its own.
    static StyledText SkapaLopText(const AnalysisDocument& document);

    // An element's label: its identifier with the first occurrence of its
    // kind letter replaced by the localised kind word, ": " and its title.
    static QString label(const QUORObjekt& element);

    // Appends `s` as one bold line (styled by FormatText at the end).
    void SetThisBoldText(const QString& s);
    // Appends `s` and a line end.
    void SetThisPlainText(const QString& s);
    // Styles the finished text: the bold lines, then font and size over all.
    void FormatText();

private:
    StyledText text_;
    QList<int> startPos;
    QList<int> langd;
};

} // namespace orlev
