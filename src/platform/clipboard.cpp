/*
 * Wraps Qt's application clipboard, fetched afresh on each call: with no clipboard, HasText is
 * false, Text is empty and SetText does nothing. Text cuts in QString units before converting.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qtext.h"

namespace clipboard {

bool HasText() {
  const QClipboard* cb = QGuiApplication::clipboard();
  return cb && !cb->text().isEmpty();
}

AnsiString Text(size_t maxChars) {
  const QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return {};
  QString t = cb->text();
  if (size_t(t.size()) > maxChars) t.truncate(qsizetype(maxChars));
  return FromQ(t);
}

void SetText(const AnsiString& text) {
  if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(ToQ(text));
}

}  // namespace clipboard
