// A new configure of the build (every start through the run script makes
// one) must not change what every object of the program is compiled with:
// the build date it takes goes to the one file that shows it. Configures the
// project twice, with two build dates, and compares the build rules.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

QString configure(const QString& buildDir, const QString& sourceDateEpoch)
{
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), sourceDateEpoch);
    cmake.setProcessEnvironment(env);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ORLEV_CMAKE_COMMAND),
                {QStringLiteral("-S"), QStringLiteral(ORLEV_SOURCE_DIR), QStringLiteral("-B"), buildDir,
                 QStringLiteral("-G"), QStringLiteral("Unix Makefiles"),
                 QStringLiteral("-DCMAKE_BUILD_TYPE=Release"), QStringLiteral("-DORLEV_BUILD_TESTS=OFF"),
                 QStringLiteral("-DORLEV_BUILD_BENCH=OFF")});
    if (!cmake.waitForFinished(240000))
        return QStringLiteral("cmake did not finish");
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return QString::fromLocal8Bit(cmake.readAll());
    return QString();
}

} // namespace

class BuildDateTest : public QObject {
    Q_OBJECT
private slots:
    void aNewConfigureChangesOnlyTheBuildDate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString build = dir.filePath(QStringLiteral("build"));
        const QString header = build + QStringLiteral("/generated/BuildTimestamp.h");

        QString failure = configure(build, QStringLiteral("1700000000"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QMap<QString, QByteArray> first = buildRules(build);
        QFile firstHeader(header);
        QVERIFY(firstHeader.open(QIODevice::ReadOnly));
        const QByteArray firstDate = firstHeader.readAll();
        QVERIFY(firstDate.contains("2023-11-14T22:13:20Z"));
        QVERIFY(first.contains(QStringLiteral("CMakeFiles/orlev_core.dir/flags.make")));

        failure = configure(build, QStringLiteral("1800000000"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QFile secondHeader(header);
        QVERIFY(secondHeader.open(QIODevice::ReadOnly));
        QVERIFY(secondHeader.readAll().contains("2027-01-15T08:00:00Z"));

        const QMap<QString, QByteArray> second = buildRules(build);
        QCOMPARE(second.keys(), first.keys());
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
    }
};

QTEST_MAIN(BuildDateTest)
#include "tst_builddate.moc"
