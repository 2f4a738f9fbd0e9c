/*
 * Tests DocumentSettings, the document's key-value parameter store: its 21 keys in a fixed order
 * with their defaults, typed getters over stored text, and text read from a file matching the
 * typed setters. Values are held as text, for example colours as "&h" hex and flags as "False",
 * and each typed getter parses that text, falling back to the default when it cannot be used,
 * while the stored text stays as written. Unknown keys are appended after the known ones.
 */
#include "document/DocumentSettings.h"

#include <QTest>

using namespace orlev;

class TestDocumentSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsInStoringOrder();
    void typedDefaults();
    void textFromFileBehavesLikeDefault_data();
    void textFromFileBehavesLikeDefault();
    void unusableValuesFallBack_data();
    void unusableValuesFallBack();
    void unknownKeysAreAddedAndKept();
};

void TestDocumentSettings::defaultsInStoringOrder()
{
    const DocumentSettings settings;
    const QStringList expected = {
        "gridSize", "Distans", "kolumnVidder", "bakgrundsColor", "tabellRandLight",
        "tabellRandDark", "HandelseColor", "linjeColor", "huvudLinjeStorlek",
        "annanLinjeStorlek", "extraKolumnerSist", "sparaSomJPG", "visaAvvikelser",
        "visaBarriarer", "visaOrsaker", "visaTextrutor", "toppJusteradeH",
        "visaUtskriftsYta", "utskriftsInstallning", "bildSkala", "visaVarningar"};
    // count and keyAt expose the storing order, one key per index.
    QCOMPARE(settings.count(), 21);
    for (int i = 0; i < settings.count(); ++i)
        QCOMPARE(settings.keyAt(i), expected.at(i));
    // keyAt past the last index gives an empty string.
    QCOMPARE(settings.keyAt(21), QString());
}

void TestDocumentSettings::typedDefaults()
{
    const DocumentSettings s;
    QCOMPARE(s.gridSize(), 20);
    QCOMPARE(s.distans(), 60);
    QCOMPARE(s.kolumnVidder(), QStringLiteral("80"));
    QCOMPARE(s.bakgrundsColor(), quint32(0x00FFFFFF));
    QCOMPARE(s.tabellRandLight(), quint32(0x00F0F0FF));
    QCOMPARE(s.tabellRandDark(), quint32(0x00D0D0FF));
    QCOMPARE(s.handelseColor(), quint32(0x00FFFFF0));
    QCOMPARE(s.linjeColor(), quint32(0));
    QCOMPARE(s.huvudLinjeStorlek(), 2.0);
    QCOMPARE(s.annanLinjeStorlek(), 1.5);
    QVERIFY(s.extraKolumnerSist());
    QVERIFY(s.sparaSomJPG());
    QVERIFY(s.visaAvvikelser() && s.visaBarriarer() && s.visaOrsaker() && s.visaTextrutor());
    QVERIFY(s.toppJusteradeH());
    QVERIFY(!s.visaUtskriftsYta());
    QCOMPARE(s.utskriftsInstallning(), QStringLiteral("nil"));
    QCOMPARE(s.bildSkala(), 1.25);
    QVERIFY(s.visaVarningar());
    // text shows the stored form: colours in "&h" hex, reals such as "1.25", flags capitalised as
    // "False".
    QCOMPARE(s.text(SettingKey::bakgrundsColor), QStringLiteral("&h00FFFFFF"));
    QCOMPARE(s.text(SettingKey::bildSkala), QStringLiteral("1.25"));
    QCOMPARE(s.text(SettingKey::visaUtskriftsYta), QStringLiteral("False"));
}

void TestDocumentSettings::textFromFileBehavesLikeDefault_data()
{
    // Each row writes text as a file would; the typed twin sets the same value through a typed
    // setter, so lower-case hex and "false" must read like their typed forms.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fileText");
    QTest::newRow("zoom") << "bildSkala" << "2.44140625";
    QTest::newRow("colour") << "linjeColor" << "&h00FF0000";
    QTest::newRow("colour lower case") << "linjeColor" << "&h00ff0000";
    QTest::newRow("flag") << "visaOrsaker" << "false";
    QTest::newRow("integer") << "Distans" << "72";
}

void TestDocumentSettings::textFromFileBehavesLikeDefault()
{
    QFETCH(QString, key);
    QFETCH(QString, fileText);
    DocumentSettings fromFile;
    fromFile.setText(key, fileText);
    DocumentSettings typed;
    // Distans with setInteger(72) is the else branch, reached only by the integer row.
    if (key == SettingKey::bildSkala)
        typed.setReal(key, 2.44140625);
    else if (key == SettingKey::linjeColor)
        typed.setColour(key, 0x00FF0000);
    else if (key == SettingKey::visaOrsaker)
        typed.setBool(key, false);
    else
        typed.setInteger(key, 72);
    // All four getters are compared, not only the one written, so a text write must leave the
    // other keys at their defaults too.
    QCOMPARE(fromFile.bildSkala(), typed.bildSkala());
    QCOMPARE(fromFile.linjeColor(), typed.linjeColor());
    QCOMPARE(fromFile.visaOrsaker(), typed.visaOrsaker());
    QCOMPARE(fromFile.distans(), typed.distans());
}

void TestDocumentSettings::unusableValuesFallBack_data()
{
    // Zero or negative grids, zero zoom, non-numeric text, an empty flag and bad hex are each
    // unusable for their getter.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero grid") << "gridSize" << "0";
    QTest::newRow("negative grid") << "gridSize" << "-6";
    QTest::newRow("text grid") << "gridSize" << "wide";
    QTest::newRow("zero zoom") << "bildSkala" << "0";
    QTest::newRow("text zoom") << "bildSkala" << "big";
    QTest::newRow("empty flag") << "visaVarningar" << "";
    QTest::newRow("bad colour") << "bakgrundsColor" << "&hXYZ";
}

void TestDocumentSettings::unusableValuesFallBack()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    DocumentSettings s;
    s.setText(key, text);
    // Whichever key was spoiled, every getter checked returns its default.
    QCOMPARE(s.gridSize(), 20);
    QCOMPARE(s.bildSkala(), 1.25);
    QVERIFY(s.visaVarningar());
    QCOMPARE(s.bakgrundsColor(), quint32(0x00FFFFFF));
    QCOMPARE(s.text(key), text); // the stored text itself is kept
}

void TestDocumentSettings::unknownKeysAreAddedAndKept()
{
    DocumentSettings s;
    s.setText(QStringLiteral("egenNyckel"), QStringLiteral("x"));
    // An unknown key becomes the 22nd entry, at index 21.
    QCOMPARE(s.count(), 22);
    QCOMPARE(s.keyAt(21), QStringLiteral("egenNyckel"));
    s.setInteger(SettingKey::gridSize, 26);
    // Setting a known key replaces its value in place: the count stays 22 and gridSize keeps index
    // 0.
    QCOMPARE(s.count(), 22);
    QCOMPARE(s.keyAt(0), QStringLiteral("gridSize"));
    QCOMPARE(s.valueAt(0), QStringLiteral("26"));
    // Zoom is kept inside its range.
    s.setReal(SettingKey::bildSkala, 100.0);
    // 100 is clamped to kMaxZoom.
    QCOMPARE(s.bildSkala(), DocumentSettings::kMaxZoom);
}

// Generates a main with a non-GUI application object.
QTEST_GUILESS_MAIN(TestDocumentSettings)
#include "tst_documentsettings.moc"
