#pragma once

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// Switches the page grid ("visaUtskriftsYta") off, and optionally the
// selected element's selection mark, for the duration of an export or a
// print, and puts both back when it goes out of scope, on every path.
class OutputStateGuard {
public:
    enum class Selection { Keep, Hide };

    OutputStateGuard(AnalysisDocument& document, Selection selection);
    ~OutputStateGuard();
    OutputStateGuard(const OutputStateGuard&) = delete;
    OutputStateGuard& operator=(const OutputStateGuard&) = delete;

private:
    AnalysisDocument& document_;
    bool gridWasShown_;
    QUORObjekt* unmarked_ = nullptr;
};

} // namespace orlev
