/*
 * Starts a program through QProcess with the current environment plus the given NAME=value
 * entries. It waits with time limits and reports whether the child exited normally, its exit code,
 * and everything it wrote to standard output.
 */
#include "tests/common/childprocess.h"

#include <QProcess>

TChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                      const std::vector<std::string>& Environment, int TimeoutMs,
                      const std::string& WorkingDirectory)
{
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const std::string& Entry : Environment) {
        const size_t Equals = Entry.find('=');
        Env.insert(QString::fromStdString(Entry.substr(0, Equals)),
                   QString::fromStdString(Entry.substr(Equals + 1)));
    }
    Child.setProcessEnvironment(Env);
    // Standard error goes straight to this process's standard error, so Output holds only standard
    // output.
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!WorkingDirectory.empty())
        Child.setWorkingDirectory(QString::fromStdString(WorkingDirectory));
    QStringList Arguments;
    for (const std::string& Arg : Args)
        Arguments << QString::fromStdString(Arg);
    Child.start(QString::fromStdString(Program), Arguments);
    TChildResult Result;
    // If the child has not started within five seconds, the default result is returned: Exited
    // false, ExitCode -1 and empty Output.
    if (!Child.waitForStarted(5000))
        return Result;
    // On timeout the child is killed and given five seconds to stop. Only the output gathered so
    // far is kept, and Exited stays false.
    if (!Child.waitForFinished(TimeoutMs)) {
        Child.kill();
        Child.waitForFinished(5000);
        Result.Output = Child.readAllStandardOutput().toStdString();
        return Result;
    }
    // A crash gives an abnormal exit status, so Exited is false even though ExitCode is filled in.
    Result.Exited = Child.exitStatus() == QProcess::NormalExit;
    Result.ExitCode = Child.exitCode();
    Result.Output = Child.readAllStandardOutput().toStdString();
    return Result;
}
