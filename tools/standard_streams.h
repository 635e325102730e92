// The program's standard descriptors. A job started by a daemon or cron may
// begin with one of them closed; the first file the program opened would
// then take its number, and what the program prints for people would go into
// that file. They are opened on the null device at the start instead, before
// anything else is opened. A standard output that was closed stays a place
// nothing reaches: what the user asked to be printed there is reported as
// not written.
#pragma once
#include <string>

namespace qztool {

// Opens each of standard input, output and error that is closed on the null
// device. The first thing the program does.
void OpenStandardStreams();

// True when standard output was closed when the program started.
bool StandardOutputWasClosed();

// Hands what standard output holds to the system, remembering the reason of
// a failure for StandardOutputWritten (the stream's own buffer forgets it).
void FlushStandardOutput();

// Whether everything printed on standard output reached it: false, with the
// system's reason, when a write failed or standard output was closed.
bool StandardOutputWritten(std::string& reason);

// As StandardOutputWritten, and also what only a close or a sync of its
// file tells (a file system that writes late, over a network or in user
// space, reports a failed write there): a descriptor of it is closed, and a
// regular file is synced. Called before an equation file takes the place of
// another or an in-place one is emptied, so that a run whose output failed
// leaves it as it was. A failure found here stays: StandardOutputWritten
// reports it from then on.
bool StandardOutputSettled(std::string& reason);

// Forgets a failure of the stream: while standard output was lent to
// standard error (for a dump on standard output), what failed was not it.
void ForgetStandardOutputFailure();

// The note that the equation file `path` holds the dump, made now (before
// the file takes its place, while memory may be had) and told from
// NoteEquationFileWritten on.
void PrepareEquationFileNote(const std::string& path);
// The equation file of PrepareEquationFileNote holds the dump from now on (it
// was put in place, or emptied to be written where it is): a failure of
// standard output told from then on says so, since "cannot write to standard
// output" alone means that the file is as it was. Needs no memory.
void NoteEquationFileWritten();
// "; the equation file PATH was written" once noted, else "" (PATH made
// printable).
std::string EquationFileNote();
// The same, as a text that needs no memory.
const char* EquationFileNoteText();

// The exit code of a run once its standard output is checked and closed: a
// run that went through (0, or 3) but whose output was not all written ends
// with 2 and the reason, as a failed equation file does (with the note
// above when the file was written). A signal that comes while it is closed
// ends such a run with 2 and says that standard output may be incomplete.
// Needs no memory.
int FinishStandardOutput(int code);

}  // namespace qztool
