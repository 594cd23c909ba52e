/*
 * Runs a program through QProcess in a changed copy of this process's environment, and collects
 * its standard output and standard error into two buffers. Collect drains both pipes and is called
 * before each read of those buffers, so nothing the child wrote is lost between calls. ReadLine
 * hands out lines from FOutput by moving FLineStart without removing text, so Finish still returns
 * the whole output. Every wait is bounded by WaitMs or the caller's timeout, and the destructor
 * kills a child that still runs.
 */
#include "tests/support/childprocess.h"

#include <QProcessEnvironment>

#include <stdexcept>

namespace vxtest {

namespace {

// No wait for the child lasts longer than this, so that a test cannot hang on it.
constexpr int WaitMs = 10000;

// Only the first '=' splits, so "A=b=c" sets A to "b=c" and "HOME" alone removes HOME.
QProcessEnvironment ChangedEnvironment(const std::vector<std::string>& Changes)
{
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const std::string& Change : Changes) {
        const std::size_t Equals = Change.find('=');
        if (Equals == std::string::npos)
            Environment.remove(QString::fromStdString(Change));
        else
            Environment.insert(QString::fromStdString(Change.substr(0, Equals)),
                               QString::fromStdString(Change.substr(Equals + 1)));
    }
    return Environment;
}

} // namespace

ChildProcess::ChildProcess(const std::string& Program, const std::vector<std::string>& Args,
                           const std::vector<std::string>& Environment)
{
    QStringList Arguments;
    for (const std::string& Arg : Args)
        Arguments << QString::fromStdString(Arg);
    FProcess.setProcessEnvironment(ChangedEnvironment(Environment));
    FProcess.start(QString::fromStdString(Program), Arguments);
    if (!FProcess.waitForStarted(WaitMs))
        throw std::runtime_error("cannot start " + Program + ": " +
                                 FProcess.errorString().toStdString());
}

ChildProcess::~ChildProcess()
{
    Kill();
}

void ChildProcess::Write(const std::string& Text)
{
    FProcess.write(Text.data(), static_cast<qint64>(Text.size()));
    // waitForBytesWritten can return after part of the data, so it loops until nothing is left to
    // write.
    while (FProcess.bytesToWrite() > 0)
        if (!FProcess.waitForBytesWritten(WaitMs))
            throw std::runtime_error("cannot write to the child process");
}

std::string ChildProcess::ReadLine()
{
    // After a wait that ends without new data, the loop still collects and scans once more, so a
    // last line written just before the child closed is returned.
    bool MoreMayCome = true;
    while (true) {
        Collect();
        const std::size_t End = FOutput.find('\n', FLineStart);
        if (End != std::string::npos) {
            std::string Line = FOutput.substr(FLineStart, End - FLineStart);
            FLineStart = End + 1;
            return Line;
        }
        if (!MoreMayCome)
            return "";
        MoreMayCome = FProcess.waitForReadyRead(WaitMs);
    }
}

ChildResult ChildProcess::Finish(int TimeoutMs)
{
    FProcess.closeWriteChannel();
    // A child already finished skips the wait; one still running after TimeoutMs is killed and
    // then reports Exited false with ExitCode -1.
    if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(TimeoutMs))
        Kill();
    // Collected after the end, so the last output written before exit is included.
    Collect();
    ChildResult Result;
    Result.Exited = FProcess.exitStatus() == QProcess::NormalExit;
    Result.ExitCode = Result.Exited ? FProcess.exitCode() : -1;
    Result.Output = FOutput;
    Result.Errors = FErrors;
    return Result;
}

void ChildProcess::Kill()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.kill();
    FProcess.waitForFinished(WaitMs);
}

std::string ChildProcess::Errors()
{
    Collect();
    return FErrors;
}

void ChildProcess::Collect()
{
    FOutput += FProcess.readAllStandardOutput().toStdString();
    FErrors += FProcess.readAllStandardError().toStdString();
}

ChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                     const std::vector<std::string>& Environment, int TimeoutMs)
{
    // The temporary's destructor runs after Finish, where Kill finds the child stopped and
    // returns.
    return ChildProcess(Program, Args, Environment).Finish(TimeoutMs);
}

} // namespace vxtest
