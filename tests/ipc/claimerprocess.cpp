#include "tests/ipc/claimerprocess.h"

#include <QProcessEnvironment>

namespace {
constexpr int ProcessTimeoutMs = 10000;
}

TClaimerProcess::TClaimerProcess(const QString& Channel, const QString& RuntimeDir,
                                 const QStringList& Options, const QString& TmpDir)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    if (RuntimeDir.isEmpty())
        Env.remove("XDG_RUNTIME_DIR");
    else
        Env.insert("XDG_RUNTIME_DIR", RuntimeDir);
    if (!TmpDir.isEmpty())
        Env.insert("TMPDIR", TmpDir);
    FProcess.setProcessEnvironment(Env);
    FProcess.start(IPC_CLAIMER_PATH, QStringList{Channel} + Options);
    FProcess.waitForStarted(ProcessTimeoutMs);
}

TClaimerProcess::~TClaimerProcess()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(ProcessTimeoutMs);
    }
}

QString TClaimerProcess::ReadLine()
{
    while (!FProcess.canReadLine()) {
        if (!FProcess.waitForReadyRead(ProcessTimeoutMs))
            return {};
    }
    return QString::fromUtf8(FProcess.readLine()).trimmed();
}

void TClaimerProcess::Go()
{
    FProcess.write("go\n");
    FProcess.waitForBytesWritten(ProcessTimeoutMs);
}

int TClaimerProcess::Release()
{
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(ProcessTimeoutMs))
        return -1;
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
}

void TClaimerProcess::Kill()
{
    FProcess.kill();
    FProcess.waitForFinished(ProcessTimeoutMs);
}
