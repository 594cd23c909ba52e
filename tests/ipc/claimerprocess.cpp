/*
 * Starts the ipc_claimer helper at IPC_CLAIMER_PATH as a vxtest::ChildProcess. The channel name
 * and options become its argument list, and the runtime and temporary directories become
 * environment entries.
 */
#include "tests/ipc/claimerprocess.h"

namespace {

std::vector<std::string> ClaimerArguments(const QString& Channel, const QStringList& Options)
{
    std::vector<std::string> Arguments{Channel.toStdString()};
    for (const QString& Option : Options)
        Arguments.push_back(Option.toStdString());
    return Arguments;
}

std::vector<std::string> ClaimerEnvironment(const QString& RuntimeDir, const QString& TmpDir)
{
    // An empty RuntimeDir gives the bare name with no "=", the form the constructor's contract
    // describes as leaving XDG_RUNTIME_DIR unset.
    std::vector<std::string> Environment{
        RuntimeDir.isEmpty() ? "XDG_RUNTIME_DIR" : "XDG_RUNTIME_DIR=" + RuntimeDir.toStdString()};
    // TMPDIR is passed only when a value is given.
    if (!TmpDir.isEmpty())
        Environment.push_back("TMPDIR=" + TmpDir.toStdString());
    return Environment;
}

} // namespace

TClaimerProcess::TClaimerProcess(const QString& Channel, const QString& RuntimeDir,
                                 const QStringList& Options, const QString& TmpDir)
    : FChild(IPC_CLAIMER_PATH, ClaimerArguments(Channel, Options),
             ClaimerEnvironment(RuntimeDir, TmpDir))
{}
