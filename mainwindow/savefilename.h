#pragma once
// The name of a file to write, asked of the user. A name typed without a suffix gets the given
// one, so the file shows in the lists that filter by it.

#include <QString>

class QWidget;

// Empty when the user cancels, also when he declines to replace a file that only the added
// suffix made him meet (the dialog asked about the name as typed).
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& suffix);

// Where a save dialog without a file of its own to start from opens: the user's documents, or
// his home folder where there are none.
QString UserFilesFolder();
