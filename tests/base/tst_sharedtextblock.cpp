#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "base/SharedTextBlock.h"

namespace {

// The references counted in the block of t's characters.
int referencesOf(const QString& t) {
    return const_cast<QString::DataPointer&>(t.data_ptr()).d_ptr()->ref_.loadRelaxed();
}

// The block written with "t0", "t1"... one after the other, each followed by a null; starts
// holds where each begins.
void writeTexts(SharedTextBlock& block, int count, std::vector<std::size_t>& starts) {
    starts.clear();
    char16_t* units = block.units();
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        starts.push_back(at);
        const QString t = QStringLiteral("t%1").arg(k);
        for (QChar c : t)
            units[at++] = c.unicode();
        units[at++] = 0;
    }
}

QString textAt(SharedTextBlock& block, const std::vector<std::size_t>& starts, int k) {
    const qsizetype size = qsizetype(starts[std::size_t(k) + 1] - starts[std::size_t(k)] - 1);
    return QString(block.text(starts[std::size_t(k)], size));
}

}  // namespace

class TestSharedTextBlock : public QObject {
    Q_OBJECT

private slots:
    // Texts handed out, more than the references counted ahead at a time: each reads as it was
    // written, the block is not to be written while any is kept, and once its holder is gone the
    // texts kept hold all of its references between them.
    void referencesGivenBackWhenTheHolderGoes_data() {
        QTest::addColumn<int>("handedOut");
        QTest::addColumn<int>("keptEvery");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("all of a count ahead") << 1024 << 1;
        QTest::newRow("past a count ahead, some kept") << 1500 << 7;
        QTest::newRow("several counts ahead, one kept") << 5000 << 5000;
    }
    void referencesGivenBackWhenTheHolderGoes() {
        QFETCH(int, handedOut);
        QFETCH(int, keptEvery);
        constexpr int kTexts = 100;
        std::vector<QString> kept;
        {
            SharedTextBlock block;
            QVERIFY(!block.writable(1));
            block.renew(kTexts * 4);
            QVERIFY(block.writable(kTexts * 4));
            QVERIFY(!block.writable(kTexts * 4 + 1));
            std::vector<std::size_t> starts;
            writeTexts(block, kTexts + 1, starts);
            for (int k = 0; k < handedOut; ++k) {
                const QString t = textAt(block, starts, k % kTexts);
                QCOMPARE(t, QStringLiteral("t%1").arg(k % kTexts));
                QCOMPARE(t.utf16()[t.size()], u'\0');
                if (k % keptEvery == 0)
                    kept.push_back(t);
            }
            QVERIFY(!block.writable(1));
            // All handed out and let go: the block may be written again.
            std::vector<QString> others = std::move(kept);
            kept.clear();
            QVERIFY(!block.writable(1));
            kept.push_back(others.front());
            others.clear();
            QVERIFY(!block.writable(1));
            kept.clear();
            QVERIFY(block.writable(1));
            kept.push_back(textAt(block, starts, 3));
        }
        QCOMPARE(kept.front(), QStringLiteral("t3"));
        QCOMPARE(referencesOf(kept.front()), 1);
        QVERIFY(kept.front().isDetached());
        // Its one keeper may write its characters in place now.
        kept.front().append(QStringLiteral(" and more"));
        QCOMPARE(kept.front(), QStringLiteral("t3 and more"));
    }

    // A block renewed while texts of the last one are kept: those stay as they were, holding
    // the last block's references alone, and the new block is another.
    void renewedWhileTextsAreKept() {
        SharedTextBlock block;
        block.renew(64);
        std::vector<std::size_t> starts;
        writeTexts(block, 6, starts);
        QString first = textAt(block, starts, 1);
        QString second = textAt(block, starts, 2);
        QVERIFY(!block.writable(64));
        block.renew(64);
        QVERIFY(block.writable(64));
        writeTexts(block, 6, starts);
        QVERIFY(textAt(block, starts, 1).data_ptr().d_ptr() != first.data_ptr().d_ptr());
        QCOMPARE(first, QStringLiteral("t1"));
        QCOMPARE(second, QStringLiteral("t2"));
        QCOMPARE(referencesOf(first), 2);
        second = QString();
        QVERIFY(first.isDetached());
        // A text changed by its keeper while the holder lives is its own: the block stays.
        QString third = textAt(block, starts, 3);
        QString changed = third;
        changed[0] = QLatin1Char('#');
        changed.append(QLatin1Char('!'));
        QCOMPARE(changed, QStringLiteral("#3!"));
        QCOMPARE(third, QStringLiteral("t3"));
        QCOMPARE(textAt(block, starts, 4), QStringLiteral("t4"));
    }

    // A moved block carries its references: the one moved from holds none, and texts of it
    // stay.
    void movedWithItsReferences() {
        std::vector<QString> kept;
        std::vector<std::size_t> starts;
        {
            SharedTextBlock from;
            from.renew(32);
            writeTexts(from, 4, starts);
            kept.push_back(textAt(from, starts, 0));
            SharedTextBlock to(std::move(from));
            QVERIFY(!from.writable(0));
            QVERIFY(!to.writable(1));
            kept.push_back(textAt(to, starts, 1));
        }
        QCOMPARE(kept[0], QStringLiteral("t0"));
        QCOMPARE(kept[1], QStringLiteral("t1"));
        QCOMPARE(referencesOf(kept[0]), 2);
    }

    // Texts handed to other threads, which copy and let go of them while the holder hands out
    // more: the block is writable again once every thread has let go, and each text read there
    // as it was written.
    void textsLetGoOfByOtherThreads() {
        constexpr int kThreads = 4;
        constexpr int kRounds = 3000;
        SharedTextBlock block;
        block.renew(128);
        std::vector<std::size_t> starts;
        writeTexts(block, 11, starts);
        std::vector<std::vector<QString>> handed(kThreads);
        for (int k = 0; k < kRounds; ++k)
            handed[std::size_t(k % kThreads)].push_back(textAt(block, starts, k % 10));
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([texts = std::move(handed[std::size_t(t)]), t, &wrong]() mutable {
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    const QString copy = texts[k];
                    if (copy != QStringLiteral("t%1").arg((k * kThreads + std::size_t(t)) % 10))
                        ++wrong;
                    texts[k] = QString();
                }
            });
        }
        // More handed out and let go here meanwhile.
        for (int k = 0; k < kRounds; ++k) {
            if (textAt(block, starts, k % 10) != QStringLiteral("t%1").arg(k % 10))
                ++wrong;
        }
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
        QVERIFY(block.writable(128));
    }
};

QTEST_GUILESS_MAIN(TestSharedTextBlock)
#include "tst_sharedtextblock.moc"
