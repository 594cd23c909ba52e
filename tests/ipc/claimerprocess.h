#pragma once

#include "tests/support/childprocess.h"

#include <QString>
#include <QStringList>

// The ipc_claimer helper running in its own process, with its own environment.
class TClaimerProcess
{
public:
    // Starts the helper on Channel with XDG_RUNTIME_DIR set to RuntimeDir, or unset when
    // RuntimeDir is empty; TmpDir, when given, becomes its TMPDIR.
    TClaimerProcess(const QString& Channel, const QString& RuntimeDir,
                    const QStringList& Options = {}, const QString& TmpDir = {});

    // The next line the helper prints, or "" when none comes within a few seconds.
    QString ReadLine() { return QString::fromStdString(FChild.ReadLine()); }
    // Sends the start signal to a helper run with --wait-go.
    void Go() { FChild.Write("go\n"); }
    // Closes its stdin, which releases a held channel, and waits for the helper to end; -1 when
    // it did not exit by itself.
    int Release() { return FChild.Finish().ExitCode; }
    void Kill() { FChild.Kill(); }
    qint64 Pid() const { return FChild.Pid(); }
    QString Errors() { return QString::fromStdString(FChild.Errors()); }

private:
    vxtest::ChildProcess FChild;
};
