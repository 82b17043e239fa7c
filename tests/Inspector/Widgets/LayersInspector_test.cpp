#include "Inspector/InspectorFixture.h"
#include "Inspector/Widgets/LayersInspector.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

class LayersInspectorTest : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        a = addNote(QStringLiteral("A"));
        b = addNote(QStringLiteral("B"));
        c = addNote(QStringLiteral("C"));
        list = std::make_unique<LayersInspector>(*document);
        list->resize(312, 400);
        list->show();
    }
    void TearDown() override {
        list.reset();
        InspectorTest::TearDown();
    }
    LayerRow* row(const QUuid& id) const {
        for (LayerRow* r : list->rows()) {
            if (r->state().id == id) {
                return r;
            }
        }
        return nullptr;
    }

    QUuid a, b, c;
    std::unique_ptr<LayersInspector> list;
};

TEST_F(LayersInspectorTest, RowsReadFrontToBackUnderTheCount) {
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("3"));
    ASSERT_EQ(list->rows().size(), 3);
    EXPECT_EQ(list->rows()[0]->state().title, QStringLiteral("C"));
    EXPECT_EQ(list->rows()[2]->state().title, QStringLiteral("A"));
}

TEST_F(LayersInspectorTest, ClicksWithAndWithoutModifiersSelect) {
    document->setTool(EditorTool::arrow);
    QTest::mouseClick(row(a), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{a});
    EXPECT_EQ(document->tool(), EditorTool::select);
    QTest::mouseClick(row(b), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 15));
    QTest::mouseClick(row(c), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, b, c}));
    QTest::mouseClick(row(b), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), (QSet<QUuid>{a, c}));
    EXPECT_TRUE(row(a)->state().isSelected);
    EXPECT_FALSE(row(b)->state().isSelected);
}

TEST_F(LayersInspectorTest, ADoubleClickOnANoteStartsTypingIntoIt) {
    QTest::mouseDClick(row(b), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(document->selectedIDs(), QSet<QUuid>{b});
    EXPECT_EQ(document->editingTextID(), b);
}

TEST_F(LayersInspectorTest, TheRowButtonsHideAndLockWithTheirUndoNames) {
    row(a)->visibilityButton()->click();
    EXPECT_TRUE(get(a).isHidden);
    EXPECT_EQ(row(a)->visibilityButton()->toolTip(), QStringLiteral("Show"));
    EXPECT_EQ(row(a)->visibilityButton()->accessibleName(), QStringLiteral("Show A"));
    row(a)->lockButton()->click();
    EXPECT_EQ(row(a)->lockButton()->toolTip(), QStringLiteral("Unlock"));
    row(a)->lockButton()->click();
    row(a)->visibilityButton()->click();
    EXPECT_EQ(undoNames(), (QStringList{"Hide", "Lock", "Unlock", "Show"}));
    EXPECT_TRUE(document->selectedIDs().isEmpty());
}

TEST_F(LayersInspectorTest, MovingAnElementRedrawsNoRow) {
    const int before = row(a)->redraws();
    document->moveElement(a, get(a).position, QPointF(25, 25));
    EXPECT_EQ(row(a)->redraws(), before);
    document->setSelectedIDs({a});
    EXPECT_EQ(row(a)->redraws(), before + 1);
    EXPECT_EQ(row(b)->redraws(), 0);
}

TEST_F(LayersInspectorTest, AnEmptyCanvasShowsTheHelpText) {
    document->setElements({});
    EXPECT_EQ(list->countLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_TRUE(list->emptyText()->isVisibleTo(list.get()));
    EXPECT_TRUE(list->emptyText()->text().startsWith(QStringLiteral("Screenshots and annotations")));
}

} // namespace
