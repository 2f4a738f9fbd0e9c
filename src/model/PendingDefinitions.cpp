// Temporary empty definitions of the element operations whose bodies belong
// to the drawing code (src/diagram) and to storage (src/storage), so the
// library links until those land. Whoever defines one of these in their own
// file deletes it here in the same change.
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

namespace orlev {

// ---- XML records (src/storage) --------------------------------------------------
QDomElement QUORObjekt::GetXML(QDomDocument&) const { return {}; }
QDomElement Handelse::GetXML(QDomDocument&) const { return {}; }
QDomElement Avvikelse::GetXML(QDomDocument&) const { return {}; }
QDomElement Barriar::GetXML(QDomDocument&) const { return {}; }
QDomElement Fritext::GetXML(QDomDocument&) const { return {}; }
QList<QDomElement> Orsak::GetAllXML(QDomDocument&) const { return {}; }

} // namespace orlev
