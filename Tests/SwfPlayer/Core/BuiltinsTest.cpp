/*
 * Calls script built-ins by name and compares the text of what they return, so conversions,
 * missing arguments and odd values are tested along the same path as a script's calls. Tables of
 * cases go through one checker, which runs the call first and only then looks at the receiver for
 * changes made in place. A second fixture sends click events through a child and its parent, where
 * listeners write their name and phase into the host's log. That log is emptied whenever it is
 * taken, so one expectation never sees the output of an earlier click.
 */
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/ASEventDispatcher.h"
#include "swfplayer/core/function/ASCppFunction.h"

namespace swfplayer
{
namespace
{

struct Case
{
    ASValue receiver;
    const char* method;
    std::vector<ASValue> arguments;
    const char* result;
    // Null means that the receiver is not compared. It is set for calls whose effect on the
    // receiver matters, such as splice, which returns the removed elements and leaves the rest
    // behind.
    const char* receiverAfter = nullptr;
};

class Builtins : public ScriptTest
{
protected:
    ASArray* array(const std::vector<ASValue>& elements)
    {
        // Fills the element storage directly, so that a fault in a script method such as push
        // cannot spoil the input of a case.
        ASArray* made = createArrayObject(player.get());
        made->getElements().append(elements);
        return made;
    }

    void check(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases)
        {
            // The arguments are wrapped in an array only to get them printed as one
            // comma-separated text in a failure message.
            SCOPED_TRACE(text(c.receiver) + " " + c.method + " " + text(array(c.arguments)));
            EXPECT_EQ(text(call(c.receiver, c.method, c.arguments)), c.result);
            if (c.receiverAfter)
            {
                EXPECT_EQ(text(c.receiver), c.receiverAfter);
            }
        }
    }
};

TEST_F(Builtins, ArrayMethods)
{
    // Some results worth tracing: splice(-2, 1, "x", "y") on three elements starts at 3 - 2 = 1,
    // removes "2" and inserts only "x". The plain sort compares text, hence 10 before 9. Array(2)
    // makes two undefined elements, but Array("2") makes one element that holds the text.
    check({
        {array({1, 2}), "concat", {3, array({4, 5})}, "1,2,4,5"},
        {array({1, "b", nullptr, true}), "join", {}, "1,b,,true"},
        {array({"a", "b"}), "join", {5}, "ab"},
        {array({1, 2, 3}), "slice", {3, 1}, ""},
        {array({1, 2, 3}), "splice", {}, "1,2,3", ""},
        {array({1, 2, 3}), "splice", {-2, 1, "x", "y"}, "2", "1,x,3"},
        {array({1, 2}), "splice", {2, 0, "x"}, "", "1,2,x"},
        {array({3}), "unshift", {1, 2}, "3", "1,2,3"},
        {array({}), "shift", {}, "undefined"},
        {array({10, 9, 1}), "sort", {}, "1,10,9"},
        {array({9, 10, 1}), "sort", {ASArray::Numeric | ASArray::Descending}, "10,9,1"},
        {array({"b", "a", "A"}), "sort", {+ASArray::CaseInsensitive}, "A,a,b"},
        {array({"ccc", "a", "bb"}), "sortOn", {"length"}, "undefined", "a,bb,ccc"},
        {array({"x", "y", "x"}), "indexOf", {"x", 2}, "2"},
        {array({"x", "y", "x"}), "lastIndexOf", {"x", 1}, "0"},
        {player->getGlobal(), "Array", {2}, "undefined,undefined"},
        {player->getGlobal(), "Array", {"2"}, "2"},
    });
}

TEST_F(Builtins, ArraySurvivesHostileUse)
{
    ASArray* a = array({});
    // Writing index 2 of an empty array grows it to three elements, the last being the array
    // itself. That self-reference must print as nothing, or the conversion to text would never
    // end. Writing length 0 leaves the elements in place.
    a->setMember("2", a);
    a->writeMember("length", 0);
    EXPECT_EQ(text(a), "undefined,undefined,");

    a->getElements().resize(100);
    // The comparator empties the array while it is being sorted and claims that its first argument
    // is always the greater one. The sort must neither read elements that are gone nor rely on a
    // consistent order, and all 100 elements must be there afterwards.
    const NativeCallback emptiesAndLies = [](const FunctionCall& fn) {
        static_cast<ASArray*>(fn.userData)->getElements().clear();
        *fn.result = 1;
    };
    call(a, "sort", {new ASCppFunction(player.get(), emptiesAndLies, a)});
    EXPECT_EQ(a->size(), 100);
}

TEST_F(Builtins, StringMethodsCountCharacters)
{
    // Five characters but six bytes in UTF-8, so any index past the first letter shows whether
    // characters or bytes are counted.
    const ASValue word = "h\u00E9llo";
    // substring(3, 1) swaps its ends and gives characters 1 and 2. An empty search text is found
    // at its start index, as long as that is not past the end: 2 works, 6 does not. fromCharCode
    // leaves out the negative code.
    check({
        {word, "charAt", {1}, "\u00E9"},
        {word, "charAt", {5}, "undefined"},
        {word, "charCodeAt", {-1}, "NaN"},
        {word, "indexOf", {"l"}, "2"},
        {word, "indexOf", {"", 2}, "2"},
        {word, "indexOf", {"", 6}, "-1"},
        {word, "lastIndexOf", {"l", 2}, "2"},
        {word, "substring", {3, 1}, "\u00E9l"},
        {word, "substr", {-2}, "h\u00E9llo"},
        {word, "substr", {5}, "undefined"},
        {word, "slice", {-3}, "llo"},
        {word, "split", {"", 2}, "h,\u00E9"},
        {word, "split", {"lo"}, "h\u00E9l,"},
        {word, "toUpperCase", {}, "H\u00E9LLO"},
        {word, "fromCharCode", {72, -5, 105}, "Hi"},
    });
}

TEST_F(Builtins, NumbersMathAndGlobalFunctions)
{
    const ASValue global = player->getGlobal();
    const ASValue math = player->getGlobal()->readMember("Math");
    // round(-2.5) gives -2 because halves go up. max looks at its first two arguments, and NaN
    // gives way to the number. parseInt stops at the largest 32-bit integer instead of wrapping.
    check({
        {255, "toString", {16}, "FF"},
        {35, "toString", {36}, "W"},
        {-5, "toString", {2}, "-101"},
        {5, "toString", {37}, ""},
        {math, "round", {-2.5}, "-2"},
        {math, "max", {getNaN(), 1, 9}, "1"},
        {math, "sqrt", {}, "NaN"},
        {global, "parseInt", {"99999999999"}, "2147483647"},
        {global, "parseInt", {"12px"}, "NaN"},
        {global, "parseFloat", {2}, "NaN"},
        {global, "isNaN", {1, 2}, "true"},
        {global, "Number", {"12"}, "12"},
    });
    // The built-ins are members of the global object, yet a script that enumerates it must not see
    // them.
    Array<ASValue> names;
    player->getGlobal()->enumerate(names);
    EXPECT_TRUE(names.empty());
}

class Events : public ScriptTest
{
protected:
    struct Node : Typed<SWFType::Character, ASEventDispatcher>
    {
        using Typed::Typed;
        // Dispatch finds the ancestors through this override; a null parent ends the path.
        ASEventDispatcher* getEventParent() const override { return parent; }

        Node* parent = nullptr;
    };

    /// Traces its name and the phase, and then calls a method of the event, if it is given one.
    ASValue listener(const char* name, const char* eventMethod = nullptr)
    {
        auto* bound = new ASObject(player.get());
        bound->setMember("name", name);
        // Without an event method the stored value converts to false, which the callback tests
        // before it calls anything.
        bound->setMember("then", eventMethod);
        // The lambda captures nothing: the host arrives as user data, and the name through the
        // object the method is bound to.
        const NativeCallback hear = [](const FunctionCall& fn) {
            ASObject* event = fn.arg(0).toObject();
            static_cast<RecordingHost*>(fn.userData)->text +=
                text(fn.thisObject->readMember("name")) + text(event->readMember("eventPhase")) + " ";
            if (const ASValue then = fn.thisObject->readMember("then"); then.toBool())
                callFunction(fn.getPlayer(), event->readMember(then.getString()), event, {}, "then");
        };
        ASValue method;
        method.setMethod(new ASCppFunction(player.get(), hear, &host), bound);
        return method;
    }

    std::string click()
    {
        child->parent = parent;
        dispatchBubblingEvent(*child, player->getClassManager().getSharedMouseEvent("click"));
        return takeLog();
    }

    // Created during construction of the fixture, so the base class must already have set up the
    // player.
    Node* parent = new Node(player.get());
    Node* child = new Node(player.get());
};

TEST_F(Events, RunThroughThePhasesByPriority)
{
    // Kept in a variable because adding the same listener again must be recognised. The second
    // addition does not make it run twice but moves it behind "b".
    const ASValue first = listener("a");
    child->addListener("click", first);
    child->addListener("click", listener("b"));
    child->addListener("click", listener("urgent"), false, 5);
    child->addListener("click", listener("inner"), true);
    parent->addListener("click", listener("outer"), true);
    parent->addListener("click", listener("up"));
    EXPECT_EQ(click(), "outer1 inner1 urgent2 a2 b2 up3 ");

    child->addListener("click", first);
    // Priority 1 places it after "urgent" (5) and before the others (0). stopPropagation lets the
    // child's remaining listeners finish and only keeps the event from the parent, so "up" is
    // missing.
    child->addListener("click", listener("stop", "stopPropagation"), false, 1);
    EXPECT_EQ(click(), "outer1 inner1 urgent2 stop2 b2 a2 ");

    parent->addListener("click", listener("halt", "stopImmediatePropagation"), true, 1);
    EXPECT_EQ(click(), "halt1 ");
}

TEST_F(Events, OnlyStrongListenersOutliveACollection)
{
    // The nodes are made reachable from the global object; otherwise the collection could free
    // them together with their listeners.
    player->getGlobal()->setMember("parent", parent);
    player->getGlobal()->setMember("child", child);
    child->addListener("click", listener("weak"), false, 0, true);
    child->addListener("click", listener("strong"));
    EXPECT_EQ(click(), "weak2 strong2 ");
    collect();
    EXPECT_EQ(click(), "strong2 ");
}

}  // namespace
}  // namespace swfplayer
