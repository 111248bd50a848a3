/*
 * Reads the text two parts at a time, dropping a last part without a partner and pairs without
 * patterns; "Pictures|*.gif" becomes "Pictures (*.gif *.GIF)".
 */
#include "app/file_dialog_filter.h"

namespace kanvista {

QStringList NameFilters(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      if (trimmed.isEmpty()) continue;
      patterns << trimmed.toLower();
      // A pattern without letters, such as "*.*", is the same in both cases and is listed once.
      if (trimmed.toUpper() != trimmed.toLower()) patterns << trimmed.toUpper();
    }
    if (patterns.isEmpty()) continue;
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

}  // namespace kanvista
