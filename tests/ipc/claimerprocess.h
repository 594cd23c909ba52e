#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The ipc_claimer helper running in its own process, with its own environment.
class TClaimerProcess
{
public:
    // Starts the helper on Channel with XDG_RUNTIME_DIR set to RuntimeDir, or unset when
    // RuntimeDir is empty; TmpDir, when given, becomes its TMPDIR.
    TClaimerProcess(const QString& Channel, const QString& RuntimeDir,
                    const QStringList& Options = {}, const QString& TmpDir = {});
    ~TClaimerProcess();

    // The next line the helper prints, or "" when none comes within a few seconds.
    QString ReadLine();
    // Sends the start signal to a helper run with --wait-go.
    void Go();
    // Closes its stdin, which releases a held channel, and waits for the helper to end.
    int Release();
    void Kill();
    qint64 Pid() const { return FProcess.processId(); }
    QString Errors() { return QString::fromUtf8(FProcess.readAllStandardError()); }

private:
    QProcess FProcess;
};
