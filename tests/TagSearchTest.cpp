// The tag searches keep their own lists of objects by tag; they must answer exactly as a scan of
// every object would (same objects, creation order, only active ones not about to go) however
// tags are given, changed, hidden and destroyed, across frames and the engine's compaction.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

std::vector<SceneObject*> ScanAll(const std::string& tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : Engine::Get().AllObjects())
        if (o && o->ActiveInHierarchy() && !o->IsDestroyPending() && o->Tag() == tag) out.push_back(o);
    return out;
}

void ExpectSameAsScan(const char* when) {
    for (const char* tag : {"isEnemy", "isPlayer", "isHome", "Untagged", "never"}) {
        const std::vector<SceneObject*> want = ScanAll(tag);
        EXPECT_EQ(Engine::Get().FindAllWithTag(tag), want) << when << ", tag " << tag;
        std::vector<SceneObject*> reused(3, nullptr);
        Engine::Get().FindAllWithTag(tag, reused);
        EXPECT_EQ(reused, want) << when << ", tag " << tag;
        EXPECT_EQ(Engine::Get().FindWithTag(tag), want.empty() ? nullptr : want.front()) << when << ", tag " << tag;
    }
}

} // namespace

TEST(TagSearch, AnswersAsAScanOfEveryObjectDoes) {
    TestWorld w;
    Engine& e = Engine::Get();
    SceneObject* group = e.CreateObject("group");
    std::vector<SceneObject*> made;
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = e.CreateObject("o", i % 3 == 0 ? group : nullptr);
        if (i % 4 != 3) o->SetTag(i % 2 ? "isEnemy" : "isPlayer");
        made.push_back(o);
    }
    ExpectSameAsScan("made");

    // Older objects take a tag late and land in the middle of its list; others give theirs back.
    made[3]->SetTag("isEnemy");
    made[7]->SetTag("isHome");
    made[150]->SetTag("isHome");
    made[1]->SetTag("Untagged");
    made[2]->SetTag("isEnemy");
    made[2]->SetTag("isEnemy");
    ExpectSameAsScan("retagged");

    group->SetActive(false);
    made[10]->SetActive(false);
    ExpectSameAsScan("hidden");
    group->SetActive(true);

    // An object waiting to be destroyed is out at once, and gone for good after the frame.
    e.Destroy(made[150]);
    e.Destroy(made[5]);
    ExpectSameAsScan("destroy pending");
    w.Step();
    ExpectSameAsScan("destroyed");

    // Enough gone for the engine to compact its list; the order must survive that.
    for (int i = 20; i < 190; ++i)
        if (i != 150 && i != 5) e.Destroy(made[i]);
    w.Step();
    ExpectSameAsScan("compacted");
    SceneObject* late = e.CreateObject("late");
    late->SetTag("isHome");
    made[4]->SetTag("isHome");
    ExpectSameAsScan("after compaction");

    e.Reset();
    ExpectSameAsScan("reset");
    SceneObject* fresh = e.CreateObject("fresh");
    fresh->SetTag("isHome");
    EXPECT_EQ(e.FindWithTag("isHome"), fresh);
}
