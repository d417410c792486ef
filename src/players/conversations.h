// The conversations between units and the statements they say. The "dialog" table holds the
// statements (a name and one text per speaker style), the conversations (a kind and a start
// node) and the dialogue graph. One conversation runs at a time in the whole game; the two sides
// take turns, the computer choosing among the current node's alternatives by weight, the human
// on the Communications page. The statement table is indexed from 0 in file order; index 0 is
// the "none" statement and is never found by name.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FieldReader;
class FieldWriter;
class SpaceObject;

struct DialogueNode {
    int32_t statement = 0;     // below 0: a jump node that says nothing
    int16_t alternative = -1;  // -1 ends the chain, -2 the alternative of the jump entered last
    int16_t next = -1;         // -1 ends the conversation; a jump node may use -2 as well
};

struct Conversation {
    int16_t index = -1;  // -1: none runs
    SpaceObject* hailer = nullptr;
    SpaceObject* hailed = nullptr;
    SpaceObject* speaker = nullptr;
    uint32_t node = 0;
    uint32_t resumeMark = 0;  // index + 1 of the jump node entered last
    int16_t pendingStatement = 0;
    int16_t awaitedChain = 0;
    uint32_t weightSum = 0;
    // Answer weights: the acceptances write them, the refusals and counters read them.
    uint32_t acceptWeight = 0;
    int16_t refuseWeight = 0;
    int16_t counterWeight = 0;
};

extern Conversation TheConversation;

constexpr int32_t FirstNonPirateKind = 2;
constexpr int32_t StatementTextSize = 128;

using StatementEffect = void (*)();
using StatementWeight = int32_t (*)(int32_t statement, SpaceObject* speaker);
using StatementMay = int32_t (*)();
// Takes the statement's data text; returns the text to show (the callback's own buffer or the
// text itself).
using StatementFormat = const char* (*)(const char* text);

// The "dia" loader: statements, conversations, nodes, then the statement behaviours. A damaged
// table ends the program with a message naming the statement or node at fault.
void LoadDialogData(FILE* file);
// The same from bytes; false with the fault in error (the tables are then left empty).
bool ParseDialogData(const uint8_t* data, size_t size, std::string* error);
void RegisterDialogLoader();
// Forgets the statements, conversations and nodes (and ends any conversation).
void ClearDialogData();
// Registers the statements' behaviours by name after the data; the statement catalogue sets it.
extern void (*RegisterStatementsHook)();

int32_t ConversationCount();
int32_t ConversationKindOf(int32_t conversation);
uint32_t ConversationStartNode(int32_t conversation);
int32_t DialogueNodeCount();
int32_t StatementCount();
const char* StatementName(int32_t statement);

// The conversation the two units can hold, -1 for none.
int32_t FindConversation(const SpaceObject* hailer, const SpaceObject* hailed);
void StartConversation(SpaceObject* hailer, SpaceObject* hailed);
void EndConversation();
SpaceObject* Hailer();
SpaceObject* Hailed();
SpaceObject* CurrentSpeaker();
SpaceObject* OtherParty();
int32_t OtherPartyPlayerId(int32_t playerId);
bool IsHumanInConversation();
bool IsConversationIdle();

// The node at index (-2: the alternative of the jump entered last), none outside the table; a
// jump node found becomes the resume point. index is rewritten to the real index.
const DialogueNode* GetDialogueNode(int32_t* index);
const DialogueNode* GetDialogueNode(int32_t index);
// 1 when the conversation ended, else 0.
int32_t SayNode(int32_t index);
// The human's choice: acts only while a human's unit speaks and index is one of its options.
int32_t SayNodeAt(int32_t index);
int32_t ComputerReply();
void FinishPendingStatement();
int32_t StatementReachable(int32_t index, int32_t statement, int32_t* outNode);
int32_t FindStatementInReplies(int32_t index, int32_t statement, int32_t* outNode);
int32_t EvaluateOption(int32_t index, SpaceObject* speaker);

// The offer the Communications page lets the human change, as the statements last consulted set
// it: 0 none, 1 gift, 2 threat appeasement, 3 trade, 4 deal sweetener.
extern uint32_t OfferKindShown;

struct ReplyOption {
    std::string text;
    int32_t node = 0;
    bool available = true;
};
// The human speaker's replies from the current node, at most limit; none unless a human's unit
// speaks. The offer shown is that of the replies just consulted.
std::vector<ReplyOption> BuildReplyOptions(int32_t limit = 16);

// Adds the statement under its name (texts by speaker style, may be none); its index.
int32_t RegisterStatementTexts(const char* name, const char* const* texts);
void RegisterStatement(const char* name, StatementEffect onSay, StatementWeight evaluate, StatementMay isAvailable,
                       StatementFormat formatText);
// A chain: a proposal and the statements that accept it.
void RegisterStatementChain(const std::vector<int32_t>& chain);
// The first index from 1 whose name is exactly name; 0 for no name or none found.
int32_t FindStatement(const char* name);
void RunStatementEffect(int32_t statement);
int32_t IsStatementAvailable(int32_t statement);
void FormatStatementText(int32_t statement, int32_t style, char* buffer, int32_t size);
bool IsInStatementChain(int32_t statement, int32_t head);
// Forgets every statement.
void ClearStatementTable();

// Block 13: the running conversation.
void SaveConversation(FieldWriter& io);
// False for an index or node out of range, an awaited chain that heads no chain, parties that
// are not live ships or worlds, or a speaker that is neither; the game is kept.
bool LoadConversation(FieldReader& io);
