// The source folders depend downward only. This reads the include lines of
// src/ and fails on any include of a higher folder.
#include "TestSupport.h"

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// Folder ranks, bottom first; folders of one rank may include each other.
int rankOf(const QString& folder)
{
    // A folder may include folders of its own rank or lower. strings, platform, core and resources
    // form the base, and app is the top.
    static const QHash<QString, int> ranks{
        {"strings", 0}, {"platform", 0}, {"core", 0}, {"resources", 0},
        {"model", 1},
        {"document", 2},
        {"storage", 3},
        {"diagram", 4},
        {"commands", 5},
        {"editing", 6}, {"editors", 6}, {"prefs", 6},
        {"window", 7},
        {"app", 8},
    };
    // -1 marks an unknown folder. upwardIncludes treats it as having no rank, both for the
    // including file and for the included path.
    return ranks.value(folder, -1);
}

struct SourceFile {
    QString path; // relative to src/, "model/Orsak.cpp"
    QString text;
};

// Every include of a higher folder, as "model/X.cpp -> window/Y.h". A file
// outside the known folders (main.cpp) is above them all.
QStringList upwardIncludes(const QList<SourceFile>& files)
{
    // Captures the whole quoted path and its first folder. Angle-bracket includes and quoted paths
    // without a slash do not match. MultilineOption lets ^ anchor at every line, and spaces are
    // allowed around '#', as in "  #  include".
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"((\\w+)/[^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (const SourceFile& file : files) {
        const int from = rankOf(file.path.section(QLatin1Char('/'), 0, 0));
        // An unknown first folder gives -1, and that file's includes go unchecked.
        if (from < 0)
            continue;
        for (auto match = include.globalMatch(file.text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // An included folder that is unknown gives -1, which is never above a file's rank, so
            // it is not reported, and equal ranks pass. diagram (4) including commands/HMenuBar.h
            // (5) is reported.
            if (rankOf(m.captured(2)) > from)
                found << file.path + QStringLiteral(" -> ") + m.captured(1);
        }
    }
    // Sorting makes the result independent of the order QDirIterator returns files in, so the
    // expected lists can be compared directly.
    found.sort();
    return found;
}

QList<SourceFile> sourceFiles()
{
    const QString root = orlev::test::dataPath(QStringLiteral("../../src"));
    QList<SourceFile> files;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths are made relative to src/ so that their first section is the top folder rankOf
        // looks up.
        files.append({QDir(root).relativeFilePath(path),
                      QString::fromUtf8(orlev::test::fileBytes(path))});
    }
    return files;
}

} // namespace

class TestIncludeOrder : public QObject {
    Q_OBJECT
private slots:
    void findsUpwardIncludes_data();
    void findsUpwardIncludes();
    void sourceFoldersDependDownward();
};

// Each row feeds upwardIncludes one made-up file and lists the reports expected from it.
void TestIncludeOrder::findsUpwardIncludes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("downward") << "window/W.cpp" << "#include \"model/Orsak.h\"\n" << QStringList{};
    QTest::newRow("same folder") << "model/A.cpp" << "#include \"model/B.h\"\n" << QStringList{};
    QTest::newRow("same rank") << "editing/E.cpp" << "#include \"editors/F.h\"\n" << QStringList{};
    QTest::newRow("editors use the command table")
        << "editors/E.cpp" << "#include \"commands/CommandTable.h\"\n" << QStringList{};
    QTest::newRow("diagram builds no menus")
        << "diagram/D.cpp" << "#include \"commands/HMenuBar.h\"\n"
        << QStringList{"diagram/D.cpp -> commands/HMenuBar.h"};
    QTest::newRow("system and Qt") << "model/A.cpp" << "#include <QWidget>\n#include \"ModelX.h\"\n"
                                   << QStringList{};
    QTest::newRow("planted upward") << "model/Planted.cpp"
                                    << "#include \"model/Orsak.h\"\n#include \"window/HandelseFonster.h\"\n"
                                    << QStringList{"model/Planted.cpp -> window/HandelseFonster.h"};
    QTest::newRow("into app") << "core/C.h" << "  #  include \"app/App.h\"\n"
                              << QStringList{"core/C.h -> app/App.h"};
    QTest::newRow("file above all folders") << "main.cpp" << "#include \"app/Startup.h\"\n"
                                            << QStringList{};
}

void TestIncludeOrder::findsUpwardIncludes()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(upwardIncludes({{path, text}}), found);
}

void TestIncludeOrder::sourceFoldersDependDownward()
{
    const QList<SourceFile> files = sourceFiles();
    // Guards against a wrong source path: with no files found, both checks below would pass.
    QVERIFY(files.size() > 50);
    // A folder without a rank would escape the check.
    QStringList unranked;
    for (const SourceFile& file : files) {
        const QString folder = file.path.section(QLatin1Char('/'), 0, 0);
        // Only a path with a slash lies in a folder. Files directly in src/ have none and are not
        // listed as unranked.
        if (file.path.contains(QLatin1Char('/')) && rankOf(folder) < 0 && !unranked.contains(folder))
            unranked << folder;
    }
    QVERIFY2(unranked.isEmpty(), qPrintable(QStringLiteral("folders without a rank: ") + unranked.join(", ")));
    const QStringList upward = upwardIncludes(files);
    QVERIFY2(upward.isEmpty(), qPrintable(QStringLiteral("upward includes: ") + upward.join(", ")));
}

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestIncludeOrder)
#include "tst_includeorder.moc"
