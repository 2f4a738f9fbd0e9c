// The build date and the build's own speed: configuring again (as a start
// through the run script may) must change nothing a build reads, so an
// unchanged tree compiles and links nothing, while a build that finds a
// file of the program changed gives the program a new date. Configures
// scratch builds (of the project, or of a copy of it that the test changes)
// and runs only the step that writes the date.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr const char* kDateTarget = "orlev_build_timestamp";

// The Makefile rules of every target under `buildDir`, by path: the files
// whose change makes make compile a target's objects again.
QMap<QString, QByteArray> buildRules(const QString& buildDir)
{
    QMap<QString, QByteArray> rules;
    QDirIterator it(buildDir, {QStringLiteral("flags.make"), QStringLiteral("build.make")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            rules.insert(QDir(buildDir).relativeFilePath(path), file.readAll());
    }
    return rules;
}

// Runs cmake with `arguments` at the moment `sourceDateEpoch` names; an
// empty text when it succeeded, else what it said.
QString runCmake(const QStringList& arguments, const QString& sourceDateEpoch)
{
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), sourceDateEpoch);
    cmake.setProcessEnvironment(env);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ORLEV_CMAKE_COMMAND), arguments);
    if (!cmake.waitForFinished(240000))
        return QStringLiteral("cmake did not finish");
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return QString::fromLocal8Bit(cmake.readAll());
    return QString();
}

QString configure(const QString& sourceDir, const QString& buildDir, const QString& sourceDateEpoch)
{
    return runCmake({QStringLiteral("-S"), sourceDir, QStringLiteral("-B"), buildDir, QStringLiteral("-G"),
                     QStringLiteral("Unix Makefiles"), QStringLiteral("-DCMAKE_BUILD_TYPE=Release"),
                     QStringLiteral("-DORLEV_BUILD_TESTS=OFF"), QStringLiteral("-DORLEV_BUILD_BENCH=OFF")},
                    sourceDateEpoch);
}

// Builds the step that writes the date, as every build of the program does first.
QString buildDate(const QString& buildDir, const QString& sourceDateEpoch)
{
    return runCmake({QStringLiteral("--build"), buildDir, QStringLiteral("--target"),
                     QString::fromLatin1(kDateTarget)},
                    sourceDateEpoch);
}

// A new build folder, configured and with its date written.
QString configureAndWriteDate(const QString& sourceDir, const QString& buildDir,
                              const QString& sourceDateEpoch)
{
    const QString failure = configure(sourceDir, buildDir, sourceDateEpoch);
    return failure.isEmpty() ? buildDate(buildDir, sourceDateEpoch) : failure;
}

// The build date header as the compiler would read it, and when it was written.
struct Header {
    QByteArray text;
    QDateTime written;
    bool operator==(const Header& other) const { return text == other.text && written == other.written; }
};

Header dateHeader(const QString& buildDir)
{
    const QString path = buildDir + QStringLiteral("/generated/BuildTimestamp.h");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {file.readAll(), QFileInfo(path).lastModified()};
}

// Copies the files the project's configure reads, and the program's sources.
bool copyProject(const QString& to)
{
    const QDir from(QStringLiteral(ORLEV_SOURCE_DIR));
    const QString lists = QStringLiteral("CMakeLists.txt");
    if (!QFile::copy(from.filePath(lists), QDir(to).filePath(lists)))
        return false;
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("scripts"),
                                  QStringLiteral("translations"), QStringLiteral("packaging")}) {
        QDirIterator it(from.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = QDir(to).filePath(from.relativeFilePath(source));
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
    }
    return true;
}

// 2023-11-14T22:13:20Z, 2027-01-15T08:00:00Z and 2030-03-17T17:46:40Z.
const QString kFirstDay = QStringLiteral("1700000000");
const QString kSecondDay = QStringLiteral("1800000000");
const QString kThirdDay = QStringLiteral("1900000000");

} // namespace

class BuildDateTest : public QObject {
    Q_OBJECT
private slots:
    void aNewConfigureChangesNothingTheBuildReads()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString build = dir.filePath(QStringLiteral("build"));
        const QString source = QStringLiteral(ORLEV_SOURCE_DIR);

        QString failure = configureAndWriteDate(source, build, kFirstDay);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const Header first = dateHeader(build);
        QVERIFY(first.text.contains("2023-11-14T22:13:20Z"));
        const QMap<QString, QByteArray> rules = buildRules(build);
        QVERIFY(rules.contains(QStringLiteral("CMakeFiles/orlev_core.dir/flags.make")));

        // Days later, the tree unchanged.
        failure = configure(source, build, kSecondDay);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(dateHeader(build) == first);
        const QMap<QString, QByteArray> again = buildRules(build);
        QCOMPARE(again.keys(), rules.keys());
        for (auto it = rules.cbegin(); it != rules.cend(); ++it)
            QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
        failure = buildDate(build, kSecondDay);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(dateHeader(build) == first);
    }

    void aChangedFileGivesANewDate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source"));
        const QString build = dir.filePath(QStringLiteral("build"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(copyProject(source));

        QString failure = configureAndWriteDate(source, build, kFirstDay);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const Header first = dateHeader(build);
        QVERIFY(first.text.contains("2023-11-14T22:13:20Z"));

        // A file the date does not come from, edited after that build.
        QFile edited(source + QStringLiteral("/src/model/Handelse.cpp"));
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(first.written.addSecs(2), QFileDevice::FileModificationTime));
        edited.close();
        failure = buildDate(build, kThirdDay);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(dateHeader(build).text.contains("2030-03-17T17:46:40Z"));
    }
};

QTEST_MAIN(BuildDateTest)
#include "tst_builddate.moc"
