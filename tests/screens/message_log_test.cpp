// The event line and the message log: queue and log rings, the displacement rules of the four
// kinds, cut lengths, the flashing colour, positions, and the saved image of the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/destination.h"
#include "engine/app.h"
#include "engine/binary_io.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "screens/message_log.h"
#include "shell/galaxy_grid.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/byte_file.h"

namespace {

// A minimal space object that reports the coordinates it was given and does nothing in play.
// GetStarIndex() returns -1, yet the position test expects star 7 for an object over a grid cell
// holding 7, so a message's star must come from the grid, not from the object.
class PlacedObject : public SpaceObject {
public:
    // Joins the object list because saved messages refer to their objects by place in that list.
    PlacedObject(int32_t px, int32_t py) : SpaceObject('T', 1), x(px), y(py) { AddSpaceObject(this); }
    int32_t GetStarIndex() const override { return -1; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetNavalRating() override { return 0; }
    int32_t NeedsTick() override { return 0; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    int32_t x, y;
};

// The fixed colour pair lets the flashing and log tests tell which of the two was used. Queue()
// has a different pair, so the two sources can't be confused.
void Post(const char* text, int32_t kind, int32_t category = 1, SpaceObject* object = nullptr) {
    PostEventMessage(text, 0x1111, 0x2222, kind, 0, category, object);
}
void Queue(const char* text, int32_t category = 1) { QueueEventMessage(text, 0x3333, 0x4444, 0, category, nullptr); }

// A null text means an empty line. It is replaced here because a std::string can't be built from a
// null pointer.
std::string Shown() { return EventLine.text ? EventLine.text : "<empty>"; }

// The texts of the queue, front first.
std::vector<std::string> QueuedTexts() {
    std::vector<std::string> texts;
    // queueHead is the slot just before the front message, so the front is at queueHead + 1,
    // wrapped to 16 slots: with the head at 15, the front is slot 0.
    for (int32_t i = 0; i < MessageLogQueueCount(); ++i)
        texts.emplace_back(MessageLog.queueTexts[(MessageLog.queueHead + 1 + i) & 15]);
    return texts;
}

std::vector<std::string> LoggedTexts() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < MessageLogCount(); ++i) texts.emplace_back(MessageLogGetText(i, nullptr));
    return texts;
}

class MessageLogTest : public ::testing::Test {
protected:
    // The line, the rings and the two flags are globals that outlive a test. Tests also call this
    // between their blocks to start again from nothing.
    void SetUp() override {
        MessageLogInit();
        ClearEventLine();
        AttentionKind = 0;
        PromptWaiting = 0;
    }
};

std::vector<uint8_t> SavedImage() {
    FILE* const file = std::tmpfile();
    FileWriter writer(file);
    MessageLogSave(writer);
    // The file position after saving is the image's size, so it has to be read before the rewind.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Returns the loader's own verdict. The global log is overwritten either way, since a refused
// image leaves it empty.
bool LoadImage(const std::vector<uint8_t>& bytes) {
    testfiles::ByteFile file(bytes);
    FileReader reader(file.get());
    return MessageLogLoad(reader);
}

// Reads little-endian. The top byte is widened to unsigned before the shift, as 0x80 or more moved
// up 24 bits would not fit a signed int.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t U16At(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

}  // namespace

TEST_F(MessageLogTest, SeventeenQueuedWhileOneIsShownKeepSixteenInArrivalOrder) {
    // Occupies the event line, so the queued messages below have to wait.
    Post("shown", MessageNews);
    std::vector<std::string> sent;
    for (int i = 0; i < 17; ++i) {
        sent.push_back("news " + std::to_string(i));
        Queue(sent.back().c_str());
    }
    EXPECT_EQ(MessageLogQueueCount(), 16);
    sent.pop_back();  // the 17th found the queue full
    EXPECT_EQ(QueuedTexts(), sent);

    std::vector<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        // Each call takes the front message, so the sixteen texts must come out in the order they
        // were sent. The first call also displaces "shown".
        NextEventMessage(0);
        seen.push_back(Shown());
        EXPECT_EQ(EventLine.kind, 0);
    }
    EXPECT_EQ(seen, sent);
    EXPECT_TRUE(MessageLogQueueEmpty());
    // With nothing left to show, the call empties the line instead of keeping the last text.
    NextEventMessage(0);
    EXPECT_EQ(EventLine.text, nullptr);
    // Each NextEventMessage(0) that showed one holds the game for the player.
    EXPECT_EQ(AttentionHold(-99), 1);
}

TEST_F(MessageLogTest, DisplacedMessagesReturnByTheirKind) {
    {
        SCOPED_TRACE("a shown kind 1 goes back to the front and is next after the new one");
        Queue("waiting");
        Post("old news", MessageNews);
        Post("new news", MessageNews);
        EXPECT_EQ(Shown(), "new news");
        EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"old news", "waiting"}));
        // Argument 1 passes over messages of kind 0. "old news" kept its kind when it was
        // displaced, so it qualifies and returns as news.
        NextEventMessage(1);
        EXPECT_EQ(Shown(), "old news");
        EXPECT_EQ(EventLine.kind, MessageNews);
    }
    SetUp();
    {
        SCOPED_TRACE("a shown kind 0 goes to the back");
        Queue("first");
        Queue("second");
        // Showing "first" this way gives it kind 0, which is why the next post sends it behind
        // "second" and not to the front.
        NextEventMessage(0);
        ASSERT_EQ(Shown(), "first");
        Post("flash", MessageNews);
        EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"second", "first"}));
    }
    SetUp();
    {
        SCOPED_TRACE("kind 3 replaces kind 3 in place, logging nothing");
        Post("3 units await orders", MessageStatus, 4);
        Post("2 units await orders", MessageStatus, 5);
        EXPECT_EQ(Shown(), "2 units await orders");
        EXPECT_EQ(AttentionKind, 5);
        EXPECT_TRUE(MessageLogQueueEmpty());
        EXPECT_EQ(MessageLogCount(), 0);
    }
    SetUp();
    {
        SCOPED_TRACE("kind 3 while another kind 3 waits only takes over the category");
        Post("status", MessageStatus, 4);
        // The news pushes the status into the queue with its kind intact. The next status then
        // finds one waiting: its text is dropped, and only its category 6 reaches AttentionKind.
        Post("news", MessageNews, 1);
        ASSERT_EQ(MessageLogHasKind3(), 1);
        Post("newer status", MessageStatus, 6);
        EXPECT_EQ(Shown(), "news");
        EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"status"}));
        EXPECT_EQ(AttentionKind, 6);
    }
}

TEST_F(MessageLogTest, NextMessageKindsAndTextUpdates) {
    Queue("queued");
    MessageLogPush("kinded", 1, 2, MessageAttackReady, 0, 5, 0, 0, 0, nullptr);  // front
    NextEventMessage(0);
    EXPECT_EQ(Shown(), "kinded");
    EXPECT_EQ(EventLine.kind, 0);  // shown with kind 0 whatever it was queued with
    EXPECT_EQ(AttentionKind, 5);

    // The line is still cleared and "kinded" logged, although "queued" has kind 0 and is not
    // taken.
    NextEventMessage(1);  // a kind-0 message at the front stays queued
    EXPECT_EQ(EventLine.text, nullptr);
    EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"queued"}));
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"kinded"}));

    Post("Attack begun", MessageStatus, 5);
    // Neither of these two calls changes anything: the first brings the same text, the second a
    // category that isn't shown. Only a new text for the shown category logs the old one and
    // replaces it, keeping the kind.
    UpdateEventMessageText(5, "Attack begun");
    UpdateEventMessageText(4, "Another category");
    EXPECT_EQ(MessageLogCount(), 1);
    EXPECT_EQ(Shown(), "Attack begun");
    UpdateEventMessageText(5, "Attack completed, select to continue");
    EXPECT_EQ(Shown(), "Attack completed, select to continue");
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"kinded", "Attack begun"}));
    EXPECT_EQ(EventLine.kind, MessageStatus);
}

TEST_F(MessageLogTest, LogKeepsTheLastSixteenOldestFirst) {
    for (int i = 0; i < 17; ++i) {
        Post(("event " + std::to_string(i)).c_str(), MessageNews);
        // The queue is empty, so this moves the shown event to the log and leaves the line free.
        // Otherwise the next post would push the event back into the queue. After 17 rounds "event
        // 0" has been overwritten.
        NextEventMessage(0);
    }
    ASSERT_EQ(MessageLogCount(), 16);
    const std::vector<std::string> logged = LoggedTexts();
    EXPECT_EQ(logged.front(), "event 1");
    EXPECT_EQ(logged.back(), "event 16");
    uint16_t colour = 0;
    EXPECT_NE(MessageLogGetText(15, &colour), nullptr);
    EXPECT_EQ(colour, 0x1111);  // the first colour only
    EXPECT_EQ(MessageLogGetText(16, nullptr), nullptr);
    EXPECT_EQ(MessageLogGetText(-1, nullptr), nullptr);
}

TEST_F(MessageLogTest, LongTextsAreCutToTheirSlots) {
    const std::string text(200, 'x');
    Post(text.c_str(), MessageNews);
    EXPECT_EQ(std::strlen(EventLine.text), 127u);
    Queue(text.c_str());
    EXPECT_EQ(std::strlen(MessageLogPeekText()), 95u);
    // Logs the posted text, which loses its end here: 127 characters fit the line but only 95 a
    // log slot.
    NextEventMessage(0);
    EXPECT_EQ(std::strlen(MessageLogGetText(0, nullptr)), 95u);
    // Displaced back into the queue, the shown text is cut again to the queue's slot.
    Post("other", MessageNews);
    EXPECT_EQ(std::strlen(MessageLogPeekText()), 95u);
}

TEST_F(MessageLogTest, FlashingTextShowsItsSecondColourElevenFramesOfTwenty) {
    FramesPerSecond = 20;
    Post("flashing", MessageNews);
    std::string phases;
    // The global frame counter is itself the loop variable, as the colour phase follows from it.
    // At 20 frames per second, frames 0 to 10 give the second colour and 11 to 19 the first.
    for (FrameCount = 0; FrameCount < 40; ++FrameCount) {
        uint16_t colour = 0;
        ASSERT_NE(GetEventLineText(&colour), nullptr);
        phases += colour == 0x2222 ? 'b' : (colour == 0x1111 ? 'a' : '?');
    }
    EXPECT_EQ(phases, std::string(11, 'b') + std::string(9, 'a') + std::string(11, 'b') + std::string(9, 'a'));

    // A second colour of 0 means no flashing, not a flash to black.
    PostEventMessage("steady", 0x1111, 0, MessageNews, 0, 1, nullptr);
    uint16_t colour = 0;
    for (FrameCount = 0; FrameCount < 20; ++FrameCount) {
        GetEventLineText(&colour);
        EXPECT_EQ(colour, 0x1111);
    }
}

TEST_F(MessageLogTest, PositionsGiveStarIndicesAndDeadObjectsAreForgotten) {
    ClearGalaxyGrid();
    // The grid is indexed by x cell first. Cells are 16384 units wide, so x = 2 * 16384 + 100 and
    // y = 3 * 16384 + 100 fall in cell (2, 3), which is this entry.
    GalaxyGrid[2 * GalaxyGridSize + 3] = 7;
    PlacedObject inside(2 * 16384 + 100, 3 * 16384 + 100);
    PlacedObject outside(-5, 100);

    Post("inside", MessageNews, 1, &inside);
    Destination where;
    ASSERT_EQ(GetEventLinePosition(&where), 1);
    EXPECT_EQ(where.star, 7);
    EXPECT_EQ(where.object, &inside);
    EXPECT_EQ(where.x, inside.x);

    Post("outside", MessageNews, 1, &outside);
    ASSERT_EQ(GetEventLinePosition(&where), 1);
    EXPECT_EQ(where.star, 1);  // outside the grid: star 1, not -1

    Post("nowhere", MessageNews);
    EXPECT_EQ(GetEventLinePosition(&where), 0);
    EXPECT_EQ(where.object, nullptr);  // the displaced message's object went with it

    // Queue front now holds "outside" then "inside"; the ship dies while it waits.
    outside.lifeState = LifeBeingDestroyed;
    // Purging drops the pointer to the dying object but keeps the coordinates, so the message can
    // still lead to the place.
    MessageLogPurge();
    ASSERT_EQ(MessageLogPeekPosition(&where), 1);
    EXPECT_EQ(where.object, nullptr);
    EXPECT_EQ(where.x, -5);
    // Logs "nowhere" as the first entry, since the messages displaced so far went back to the
    // queue and not to the log.
    NextEventMessage(0);
    EXPECT_EQ(Shown(), "outside");
    EXPECT_EQ(MessageLogGetPosition(0, &where), 0);  // "nowhere" had no position

    // An object deleted while its message waits is dropped without being looked at.
    auto* doomed = new PlacedObject(1, 1);
    QueueEventMessage("doomed", 1, 2, 0, 1, doomed);
    // queueTail is the next free slot, so the newest message is one before it. This must be worked
    // out before the next post, which sends the shown "outside", now of kind 0, to the back and
    // moves the tail.
    const uint32_t doomedSlot = (MessageLog.queueTail - 1) & 15;
    PostEventMessage("about it", 1, 2, MessageNews, 0, 1, doomed);
    ASSERT_EQ(MessageLog.queueObjects[doomedSlot], doomed);
    delete doomed;
    MessageLogPurge();
    // The purge covers the waiting messages; the shown one holds its own pointer and needs this
    // separate call.
    EventLineForgetDeadObject();
    EXPECT_EQ(MessageLog.queueObjects[doomedSlot], nullptr);
    EXPECT_STREQ(MessageLog.queueTexts[doomedSlot], "doomed");
    EXPECT_EQ(EventLine.object, nullptr);
    EXPECT_EQ(EventLine.hasPosition, 1);
}

TEST_F(MessageLogTest, SavedImageHasTheDocumentedLayout) {
    PlacedObject unit(10, 20);
    Post("shown", MessageNews);
    MessageLogPush("front", 0x0102, 0x0304, MessageStatus, 9, 6, 1, -7, 8, &unit);
    NextEventMessage(1);  // logs "shown", shows "front"
    MessageLogPush("queued", 0xA0B0, 0xC0D0, MessageAttackReady, 4, 5, 1, 0x11223344, -2, &unit);

    const std::vector<uint8_t> bytes = SavedImage();
    // The fixed image is followed by one four-byte object reference for each of the 16 queue
    // slots.
    ASSERT_EQ(bytes.size(), MessageLogImageBytes + 16 * 4);
    const uint32_t slot = (MessageLog.queueHead + 1) & 15;
    EXPECT_EQ(U32At(bytes, 0), MessageLog.queueHead);
    EXPECT_EQ(U32At(bytes, 4), MessageLog.queueTail);
    // The fields are stored as whole arrays, one after another, not message by message. The texts
    // start at 8 and take 16 * 96 = 1536 bytes, so the first colours begin at 1544, and 16 * 2
    // bytes later the second ones at 1576.
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[8 + 96 * slot]), "queued");
    EXPECT_EQ(U16At(bytes, 1544 + 2 * slot), 0xA0B0u);
    EXPECT_EQ(U16At(bytes, 1576 + 2 * slot), 0xC0D0u);
    EXPECT_EQ(bytes[1608 + slot], 5);
    EXPECT_EQ(bytes[1624 + slot], 4);
    EXPECT_EQ(bytes[1640 + slot], 1);
    EXPECT_EQ(U32At(bytes, 1656 + 4 * slot), 0x11223344u);
    EXPECT_EQ(static_cast<int32_t>(U32At(bytes, 1720 + 4 * slot)), -2);
    EXPECT_EQ(U32At(bytes, 1784), MessageLog.logHead);
    EXPECT_EQ(U32At(bytes, 1788), 1u);   // log tail
    EXPECT_EQ(U32At(bytes, 1792), 15u);  // log free count
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[1796]), "shown");
    EXPECT_EQ(U16At(bytes, 3332), 0x1111u);
    EXPECT_EQ(bytes[3364], 0);
    EXPECT_EQ(bytes[3508 + slot], MessageAttackReady);
    EXPECT_EQ(U32At(bytes, 3524), 15u);                            // queue free count
    EXPECT_EQ(U32At(bytes, MessageLogImageBytes + 4 * slot), 1u);  // the unit, first in the object list

    // Round trip into an emptied log.
    MessageLogInit();
    ASSERT_TRUE(LoadImage(bytes));
    EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"queued"}));
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(MessageLog.queueObjects[slot], &unit);
    // Saving again must give the same bytes, so loading may not alter even the slots that hold no
    // current message.
    EXPECT_EQ(SavedImage(), bytes);
}

TEST_F(MessageLogTest, DamagedImagesLeaveAnEmptyLog) {
    Queue("a");
    Post("b", MessageNews);
    // Logs "b" and shows "a", so the good image has an empty queue and one log entry.
    NextEventMessage(0);
    const std::vector<uint8_t> good = SavedImage();
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Damage cases[] = {
        {"queue free count above 16", 3524, 17}, {"queue head past the ring", 0, 16},
        {"log free count above 16", 1792, 200},  {"unknown kind", 3508, 9},
        {"unknown category", 1608, 7},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        bytes[d.at] = d.value;
        // Gives the queue something to lose, so that finding it empty shows the failed load
        // cleared it.
        Queue("kept?");
        EXPECT_FALSE(LoadImage(bytes));
        EXPECT_TRUE(MessageLogQueueEmpty());
        EXPECT_EQ(MessageLogCount(), 0);
    }
    {
        SCOPED_TRACE("short file");
        // The cut falls inside the log texts, which start at 1796, so the ring counters before
        // them are complete and the load must still fail.
        std::vector<uint8_t> bytes(good.begin(), good.begin() + 2000);
        EXPECT_FALSE(LoadImage(bytes));
        EXPECT_EQ(MessageLogCount(), 0);
    }
    {
        SCOPED_TRACE("text without its terminator and an object past the list");
        std::vector<uint8_t> bytes = good;
        // Overwrites all 96 bytes of the first log text. Unlike bad counters, this is repaired:
        // the last byte becomes the terminator, leaving 95 characters, and a reference past the
        // object list becomes null.
        std::memset(&bytes[1796], 'z', 96);
        bytes[MessageLogImageBytes] = 250;
        ASSERT_TRUE(LoadImage(bytes));
        EXPECT_EQ(std::strlen(MessageLog.logTexts[0]), 95u);
        EXPECT_EQ(MessageLog.queueObjects[0], nullptr);
    }
}
