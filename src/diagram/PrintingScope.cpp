/*
 * Keeps one shared count of open scopes: construction adds one, destruction removes one, and
 * active() tests above zero.
 */
#include "diagram/PrintingScope.h"

namespace orlev {

namespace {

int& openScopes()
{
    static int count = 0;
    return count;
}

} // namespace

PrintingScope::PrintingScope()
{
    ++openScopes();
}

PrintingScope::~PrintingScope()
{
    --openScopes();
}

bool PrintingScope::active()
{
    return openScopes() > 0;
}

} // namespace orlev
