// Temporary empty definitions of the element operations whose bodies belong
// to the drawing code (src/diagram), so the
// library links until those land. Whoever defines one of these in their own
// file deletes it here in the same change.
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

namespace orlev {

// ---- Drawing (src/diagram) ----------------------------------------------------
void Handelse::RitaMig(QPainter&, double, double, double, const DrawOptions&) {}
void Avvikelse::RitaMig(QPainter&, double, double, double, const DrawOptions&) {}
void Avvikelse::RitaMig2(QPainter&, double, double, double, const DrawOptions&) {}
void Barriar::RitaMig(QPainter&, double, double, double, const DrawOptions&) {}
void Orsak::RitaMig(QPainter&, double, double, double, const DrawOptions&) {}
void Fritext::RitaMig(QPainter&, double, double, double, const DrawOptions&) {}

} // namespace orlev
