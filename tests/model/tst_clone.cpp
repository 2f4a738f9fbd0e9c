// Deep copies of every kind and the copying of appearance.
#include "ModelBuilders.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;


namespace {

// An event with a deviation, a barrier, two causes (the first with two
// sub-causes) and a text box, numbered as event 2.
std::unique_ptr<Handelse> richEvent()
{
    // The fields set here, and the deviation's second box, the barrier label and the first cause's
    // factor below, are checked on the clones in the slots that follow.
    auto e = std::make_unique<Handelse>(QStringLiteral("Pump stopped"));
    setBox(*e, 10, 20, 130, 40);
    e->Kolumner.setValue(QStringLiteral("What happened?"), QStringLiteral("Trip"));
    e->Kolumner.setValue(QStringLiteral("Who?"), QStringLiteral("Operator"));
    e->rad = 1;
    e->toppjustering = true;
    e->typ = 2;
    Avvikelse& a = addDeviation(*e);
    a.forvantatUtfall = QStringLiteral("expected");
    a.verkligtUtfall = QStringLiteral("real");
    a.namn2 = QStringLiteral("box two");
    a.Xpos2 = 3;
    a.w2 = 77;
    Barriar& b = addBarrier(*e);
    b.textensYtaX = 1;
    b.textensYtaY = 2;
    b.textensYtaW = 3;
    b.textensYtaH = 4;
    Orsak& c1 = addCause(*e, QStringLiteral("c1"));
    c1.faktor = QStringLiteral("Equipment");
    addCause(c1, QStringLiteral("c11"));
    addCause(c1, QStringLiteral("c12"));
    addCause(*e, QStringLiteral("c2"));
    addTextBox(*e, QStringLiteral("note"));
    // Numbering as event 2 gives the identifiers the clone must carry: H2, H2-A, H2-O1.2.
    e->SetIDNR(2);
    return e;
}

} // namespace

class TestClone : public QObject {
    Q_OBJECT
private slots:
    void eventCloneIsDeep();
    void cloneSharesNothing();
    void fieldsAClonedoesNotTake_data();
    void fieldsAClonedoesNotTake();
    void kindSpecificFields();
    void cloneElementKeepsKind();

    void appearanceRules_data();
    void appearanceRules();
    void appearanceResizesReceiver();
};

void TestClone::eventCloneIsDeep()
{
    const auto source = richEvent();
    const auto clone = source->Clone();
    QCOMPARE(clone->namn, source->namn);
    QCOMPARE(clone->IDNRStr, QStringLiteral("H2"));
    // A clone of the whole event is not attached to any owner.
    QCOMPARE(clone->parent, nullptr);
    QCOMPARE(QRect(clone->Xpos, clone->Ypos, clone->w, clone->h), QRect(10, 20, 130, 40));
    QCOMPARE(clone->Kolumner, source->Kolumner);
    QCOMPARE(clone->rad, 1);
    QVERIFY(clone->toppjustering);
    QCOMPARE(clone->typ, 2);

    // The clone gets its own deviation and barrier, and their parent is the clone, not the source.
    QVERIFY(clone->Avvikelsen && clone->Avvikelsen.get() != source->Avvikelsen.get());
    QCOMPARE(clone->Avvikelsen->parent, clone.get());
    QCOMPARE(clone->Avvikelsen->IDNRStr, QStringLiteral("H2-A"));
    QVERIFY(clone->Barriaren && clone->Barriaren.get() != source->Barriaren.get());
    QCOMPARE(clone->Barriaren->parent, clone.get());
    QCOMPARE(clone->Orsaker.size(), std::size_t(2));
    const Orsak& c1 = *clone->Orsaker[0];
    QCOMPARE(c1.namn, QStringLiteral("c1"));
    QCOMPARE(c1.parent, clone.get());
    QVERIFY(&c1 != source->Orsaker[0].get());
    QCOMPARE(c1.Orsaker.size(), std::size_t(2));
    QCOMPARE(c1.Orsaker[1]->namn, QStringLiteral("c12"));
    // Identifiers are copied down the tree, and each sub-cause's parent is its cloned owner.
    QCOMPARE(c1.Orsaker[1]->IDNRStr, QStringLiteral("H2-O1.2"));
    QCOMPARE(c1.Orsaker[1]->parent, &c1);
    QCOMPARE(clone->Orsaker[1]->namn, QStringLiteral("c2"));
    QCOMPARE(clone->Fritexter.size(), std::size_t(1));
    QCOMPARE(clone->Fritexter[0]->parent, clone.get());
    QCOMPARE(clone->Fritexter[0]->beskrivning, QStringLiteral("note"));
    // The source's parts still belong to the source.
    QCOMPARE(source->Orsaker[0]->parent, source.get());
    QCOMPARE(source->Orsaker[0]->Orsaker[0]->parent, source->Orsaker[0].get());
}

void TestClone::cloneSharesNothing()
{
    const auto source = richEvent();
    // The event's flag list grows to 9 entries, and the clone takes its full length.
    source->dennaKolumnRitas.append(true); // lengthened for a user column
    const auto clone = source->Clone();
    QCOMPARE(clone->dennaKolumnRitas, source->dennaKolumnRitas);
    QCOMPARE(clone->dennaKolumnRitas.size(), 9);

    clone->namn = QStringLiteral("changed");
    clone->Kolumner.setValue(QStringLiteral("Who?"), QStringLiteral("nobody"));
    clone->Orsaker[0]->faktor = QStringLiteral("Human");
    clone->Avvikelsen->beskrivning2 = QStringLiteral("changed");
    // Flipping the first flag on each cloned element must leave every source flag as it was: the
    // event's true, the others false.
    for (QUORObjekt* e : std::initializer_list<QUORObjekt*>{
             clone.get(), clone->Avvikelsen.get(), clone->Barriaren.get(),
             clone->Orsaker[0].get(), clone->Fritexter[0].get()})
        e->dennaKolumnRitas[0] = !e->dennaKolumnRitas[0];
    QCOMPARE(source->namn, QStringLiteral("Pump stopped"));
    QCOMPARE(source->Kolumner.value(QStringLiteral("Who?")), QStringLiteral("Operator"));
    QCOMPARE(source->Orsaker[0]->faktor, QStringLiteral("Equipment"));
    QVERIFY(source->Avvikelsen->beskrivning2.isEmpty());
    QVERIFY(source->dennaKolumnRitas[0]);
    QVERIFY(!source->Avvikelsen->dennaKolumnRitas[0]);
    QVERIFY(!source->Barriaren->dennaKolumnRitas[0]);
    QVERIFY(!source->Orsaker[0]->dennaKolumnRitas[0]);
    // A text box clone has its own flags too, and outlives its source.
    QVERIFY(!source->Fritexter[0]->dennaKolumnRitas[0]);
    // The text box is cloned, then the source's box is taken out and destroyed; the clone still
    // reports its 5 flags.
    auto note = source->Fritexter[0]->Clone();
    source->TakeFritext(source->Fritexter[0].get()).reset();
    QCOMPARE(note->dennaKolumnRitas.size(), 5);

    // An event without columns clones to one without columns.
    Handelse empty(QStringLiteral("e"));
    QVERIFY(empty.Clone()->Kolumner.isEmpty());
}

void TestClone::fieldsAClonedoesNotTake_data()
{
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<int>("minMaxVidd");
    QTest::addColumn<bool>("automatiskPlacering");
    // Each row gives the minMaxVidd and automatiskPlacering the clone must have in place of the
    // source's 999 and false; only the text box gets automatiskPlacering back as true.
    QTest::newRow("event") << ElementKind::Event << 120 << false;
    QTest::newRow("deviation") << ElementKind::Deviation << 80 << false;
    QTest::newRow("barrier") << ElementKind::Barrier << 12 << false;
    QTest::newRow("cause") << ElementKind::Cause << 100 << false;
    QTest::newRow("text box") << ElementKind::TextBox << 150 << true;
}

void TestClone::fieldsAClonedoesNotTake()
{
    QFETCH(ElementKind, kind);
    Handelse owner(QStringLiteral("owner"));
    const auto source = makeElement(kind, QStringLiteral("t"), &owner);
    source->namn = QStringLiteral("Title");
    source->beskrivning = QStringLiteral("Description");
    // These values differ from a new element's, so the clone shows which fields it copies and
    // which it resets.
    source->markeratElement = true;
    source->autoHojd = false;
    source->h = 77;
    source->minMaxVidd = 999; // as read from a file
    source->automatiskPlacering = false;
    source->child = &owner;
    source->hornRundning = 7;
    source->fastVidd = false;
    const auto clone = source->CloneElement();
    QCOMPARE(clone->kind(), source->kind());
    QCOMPARE(clone->namn, QStringLiteral("Title"));
    QCOMPARE(clone->beskrivning, QStringLiteral("Description"));
    // The selection and the held-height flag are not copied: markeratElement comes back false and
    // autoHojd true, while h itself is kept.
    QVERIFY(!clone->markeratElement);
    QVERIFY(clone->autoHojd);
    QCOMPARE(clone->h, 77);
    QTEST(clone->minMaxVidd, "minMaxVidd");
    QTEST(clone->automatiskPlacering, "automatiskPlacering");
    // Links to parent and child are cleared, while hornRundning and fastVidd are copied.
    QCOMPARE(clone->parent, nullptr);
    QCOMPARE(clone->child, nullptr);
    QCOMPARE(clone->hornRundning, 7);
    QVERIFY(!clone->fastVidd);
}

void TestClone::kindSpecificFields()
{
    const auto source = richEvent();
    source->Avvikelsen->andraRutanMarkerad = true;
    source->Orsaker[0]->textensYtaW = 50; // only a barrier keeps a label
    // Clone on the deviation keeps the deviation type, so its second-box fields can be read
    // directly.
    const auto a = source->Avvikelsen->Clone();
    QCOMPARE(a->namn2, QStringLiteral("box two"));
    QCOMPARE(a->forvantatUtfall, QStringLiteral("expected"));
    QCOMPARE(a->verkligtUtfall, QStringLiteral("real"));
    QCOMPARE(a->Xpos2, 3);
    QCOMPARE(a->w2, 77);
    // Unlike markeratElement, the second box's selection is copied.
    QVERIFY(a->andraRutanMarkerad);
    const auto b = source->Barriaren->Clone();
    QCOMPARE(QRect(b->textensYtaX, b->textensYtaY, b->textensYtaW, b->textensYtaH),
             QRect(1, 2, 3, 4));
    // A cause clone drops its label width to 0 and keeps its factor.
    QCOMPARE(source->Orsaker[0]->Clone()->textensYtaW, 0);
    QCOMPARE(source->Orsaker[0]->Clone()->faktor, QStringLiteral("Equipment"));
}

void TestClone::cloneElementKeepsKind()
{
    const auto source = richEvent();
    // CloneElement keeps the kind, and the cause's element type letter is "O".
    QCOMPARE(source->Orsaker[0]->CloneElement()->kind(), ElementKind::Cause);
    QCOMPARE(source->Orsaker[0]->CloneElement()->GetElementType(), QStringLiteral("O"));
    // A clone can be cloned again (the clipboard pastes many times).
    const auto once = source->Clone();
    const auto twice = once->Clone();
    // The second clone still holds c1's two sub-causes.
    QCOMPARE(twice->Orsaker[0]->Orsaker.size(), std::size_t(2));
}

void TestClone::appearanceRules_data()
{
    QTest::addColumn<bool>("otherIsDeviation");
    QTest::addColumn<bool>("otherSecond");
    QTest::addColumn<bool>("receiverIsDeviation");
    QTest::addColumn<bool>("receiverSecond");
    QTest::addColumn<quint32>("expectedBack");
    // Other's first box / own fields are 0x111111, its second box 0x222222.
    QTest::newRow("plain to plain") << false << false << false << false << quint32(0x111111);
    QTest::newRow("plain to box 1") << false << false << true << false << quint32(0x111111);
    QTest::newRow("plain to box 2") << false << false << true << true << quint32(0x111111);
    QTest::newRow("box 1 to plain") << true << false << false << false << quint32(0x111111);
    QTest::newRow("box 2 to plain") << true << true << false << false << quint32(0x222222);
    QTest::newRow("box 2 to box 1") << true << true << true << false << quint32(0x222222);
    QTest::newRow("box 2 to box 2") << true << true << true << true << quint32(0x222222);
}

void TestClone::appearanceRules()
{
    QFETCH(bool, otherIsDeviation);
    QFETCH(bool, otherSecond);
    QFETCH(bool, receiverIsDeviation);
    QFETCH(bool, receiverSecond);
    QFETCH(quint32, expectedBack);

    Handelse owner(QStringLiteral("owner"));
    std::unique_ptr<QUORObjekt> other;
    if (otherIsDeviation) {
        auto a = std::make_unique<Avvikelse>(QString(), &owner);
        // The second box gets values unlike the first box's 0x111111 and 11, so the result shows
        // which box was read.
        a->boxAppearance(2).backColor = 0x222222;
        a->boxAppearance(2).fontSize = 22;
        // andraRutanMarkerad picks which of the deviation's boxes the appearance is read from.
        a->andraRutanMarkerad = otherSecond;
        other = std::move(a);
    } else {
        other = std::make_unique<Orsak>(QStringLiteral("o"), &owner);
    }
    other->backColor = 0x111111;
    other->fontSize = 11;
    other->frameColor = 0x333333;
    other->lineSize = 4;
    other->rutFont = QStringLiteral("Carlito");
    other->textColor = 0x444444;

    std::unique_ptr<QUORObjekt> receiver;
    Avvikelse* receiverDeviation = nullptr;
    if (receiverIsDeviation) {
        auto a = std::make_unique<Avvikelse>(QString(), &owner);
        a->andraRutanMarkerad = receiverSecond;
        receiverDeviation = a.get();
        receiver = std::move(a);
    } else {
        receiver = std::make_unique<Handelse>(QStringLiteral("r"), nullptr);
    }
    receiver->namn = QStringLiteral("keep");
    receiver->hornRundning = 5;
    // SetSammaUtseende copies appearance only; the title and hornRundning set just above must
    // survive.
    receiver->SetSammaUtseende(*other);

    const bool intoSecond = receiverIsDeviation && receiverSecond;
    // Into a deviation with its second box selected, the values land in boxAppearance(2);
    // otherwise in the receiver's own fields.
    const quint32 back = intoSecond ? receiverDeviation->boxAppearance(2).backColor : receiver->backColor;
    QCOMPARE(back, expectedBack);
    const int size = intoSecond ? receiverDeviation->boxAppearance(2).fontSize : receiver->fontSize;
    QCOMPARE(size, otherIsDeviation && otherSecond ? 22 : 11);
    if (receiverDeviation) {
        // The other box keeps its appearance.
        const quint32 untouched = intoSecond ? receiverDeviation->backColor
                                             : receiverDeviation->boxAppearance(2).backColor;
        // The receiver's other box stays at white 0x00FFFFFF.
        QCOMPARE(untouched, quint32(0x00FFFFFF));
    } else {
        // From a second box the font and text colour are that box's values, which this test never
        // set, so Calibri and 0x01000000 are what that box starts with.
        QCOMPARE(receiver->rutFont, otherIsDeviation && otherSecond ? QStringLiteral("Calibri")
                                                                    : QStringLiteral("Carlito"));
        QCOMPARE(receiver->textColor, otherIsDeviation && otherSecond ? quint32(0x01000000)
                                                                      : quint32(0x444444));
    }
    QCOMPARE(receiver->namn, QStringLiteral("keep"));
    QCOMPARE(receiver->hornRundning, 5);
}

void TestClone::appearanceResizesReceiver()
{
    Orsak big(QStringLiteral("big"), nullptr);
    big.fontSize = 30;
    Orsak c(QStringLiteral("A title long enough to need a second line here"), nullptr);
    // The long title is sized first, so before is a real sized height at the default font.
    c.JusteraMinStorlek();
    const int before = c.h;
    // The bigger font from big is copied and sizing runs again, so the wrapped title needs more
    // height.
    c.SetSammaUtseende(big);
    QVERIFY(c.h > before);
    QCOMPARE(c.fontSize, 30);
    // With itself as the other: values stay, the size rule runs again.
    c.h = 1;
    // With h forced down to 1, copying from itself sizes c back above the starting height.
    c.SetSammaUtseende(c);
    QCOMPARE(c.fontSize, 30);
    QVERIFY(c.h > before);
}

QTEST_MAIN(TestClone)
#include "tst_clone.moc"
