#pragma once
// Where the program's diagnostics go: one line per message, to "NLM-K7.log" in the working
// directory or to standard error.

#include <QtGlobal>
#include <QString>

// True: lines go to the log file; false: to standard error. Set once before the handler is installed.
extern bool LogToFile;
extern const char* const LogFileName;

// Chooses the target from "QTDIR" (unset or empty: the log file) and installs LogMessageHandler.
void InitLogging();

void LogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);
