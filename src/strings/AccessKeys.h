#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace orlev {

// Keyboard access keys for menu items and buttons. A caption carries its
// access key as an '&' before one character ("&Save"); the text shown is the
// caption without it, so the strings of the string table stay as they are and
// the keys are chosen when a menu or a dialog is built.
namespace AccessKeys {

// The captions for `texts` (the texts one menu or one dialog shows), each
// with an access key that no other caption of the group and no key in
// `taken` uses (case ignored). The first letter of a word is preferred, then
// any other letter or digit, in the order of the texts; a text with no free
// character gets no key. An '&' in a text is doubled so it shows as it stands.
QStringList assign(const QStringList& texts, const QSet<QChar>& taken = {});

// The text a caption shows: each single '&' removed, "&&" shown as "&".
QString shownText(const QString& caption);

// The access key of a caption (upper case), or a null character for none.
QChar keyOf(const QString& caption);

} // namespace AccessKeys
} // namespace orlev
