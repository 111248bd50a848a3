#pragma once

#include <QStringList>

namespace kanvista {

// Turns a filter of "description|patterns|description|patterns" pairs, with patterns
// separated by ';', into file-dialog name filters. Each keeps its description as the text
// shown (with the dialog's filter details hidden) and gets the patterns in both cases,
// since a file name "A.GIF" is as good a picture as "a.gif".
QStringList NameFilters(const QString& pairs);

}  // namespace kanvista
