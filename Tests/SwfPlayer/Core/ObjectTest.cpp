/*
 * Exercises script values, objects, variable lookup, function calls and the garbage collector on a
 * live player. Objects are made with plain new and belong to the collector, so a test that
 * collects must first make what it still needs reachable from the global object. Function bodies
 * are C++ callbacks or a lambda in place of byte code, which lets them inspect registers and
 * locals in the middle of a call.
 */
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/function/ASScriptFunction.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <array>
#include <cstdio>
#include <functional>

namespace swfplayer
{
namespace
{

class Objects : public ScriptTest
{
protected:
    ASObject* object() { return new ASObject(player.get()); }
    ASFunction* function(NativeCallback callback) { return new ASCppFunction(player.get(), callback); }
};

/// Stands in for byte code.
struct LambdaCode : ActionCode
{
    // Hands over only the environment; the body reads its arguments from there, as registers or
    // named locals.
    void execute(ASEnvironment& env, int, int, ASValue*, WithStack, bool) override { body(env); }

    std::function<void(ASEnvironment&)> body;
};

TEST_F(Objects, ValuesConvertAndCompareLoosely)
{
    EXPECT_TRUE(ASValue(getNaN()).toBool());
    EXPECT_TRUE(ASValue("0").toBool());
    EXPECT_EQ(text(ASValue("12px").toNumber()), "NaN");
    EXPECT_EQ(ASValue(-2.7).toInt(), -2);
    // Conversion to an integer cuts towards zero and stops at the limits of 32 bits rather than
    // overflowing.
    EXPECT_EQ(ASValue(3e10).toInt(), INT32_MAX);
    EXPECT_EQ(text(1.0 / 3), "0.33333333333333");

    // Pairs appear in both orders because comparison is not symmetric. true == 2 compares truth
    // values and holds, while 2 == true compares 2 with 1 and does not. Two strings are compared
    // as text, so "1" and "1.0" differ.
    const std::tuple<ASValue, ASValue, bool> cases[] = {{ASValue(), nullptr, true}, {nullptr, ASValue(), true},
                                                        {nullptr, 0, false},        {true, 2, true},
                                                        {2, true, false},           {1, "1", true},
                                                        {"1", true, true},          {"1", "1.0", false},
                                                        {"a", "A", false},          {getNaN(), getNaN(), false}};
    for (const auto& [a, b, equal] : cases)
        EXPECT_EQ(a.equals(b), equal) << text(a) << " == " << text(b);
}

TEST_F(Objects, NumbersAreWrittenWithFourteenDigits)
{
    // The values sit around the switch to exponent notation: 99999999999999 has fourteen digits
    // and is written in full, 1e14 has fifteen and is not. Negative zero keeps its sign.
    const double numbers[] = {0.0,   -0.0, 7.0,   -42.0, 99999999999999.0, 1e14, -1e14, 123456789012345.0,
                              1e300, 0.5,  -2.25, 1e-7,  4294967295.0};
    for (const double number : numbers)
    {
        std::array<char, 64> expected;
        std::snprintf(expected.data(), expected.size(), "%.14g", number);
        EXPECT_EQ(text(number), expected.data()) << number;
    }
}

TEST_F(Objects, MembersIgnoreCaseRespectFlagsAndYieldToNatives)
{
    ASObject* o = object();
    ASValue constant = 1;
    constant.setFlags(ASValue::kReadOnly);
    o->setMember("Foo", constant);
    // The name matches "Foo" without regard to case, and the read-only flag makes the write vanish
    // silently, so 1 is still read below.
    o->setMember("foo", 2);
    // A member set this way can be read and called but is not enumerated, hence the single name in
    // the list.
    o->setMemberByName("hidden", 3);
    EXPECT_EQ(o->readMember("FOO").toInt(), 1);
    Array<ASValue> names;
    o->enumerate(names);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(text(names[0]), "Foo");

    registerNativeFunction("HIDDEN", nullptr);
    // Replaces the null entry registered under another spelling. The native then wins over the
    // object's own member "hidden", which is a number and could not be called.
    registerNativeFunction("Hidden", [](const FunctionCall& fn) { *fn.result = "native"; });
    EXPECT_EQ(text(call(o, "hidden")), "native");
    // The two failures differ: "foo" exists but holds a number, "bar" does not exist at all.
    call(o, "foo");
    call(o, "bar");
    EXPECT_EQ(
        takeLog(),
        "error in call_method(): method 'foo' is not a function\nerror in call_method(): method 'bar' is undefined\n");
}

TEST_F(Objects, PropertiesBindToTheInstanceAndSurviveCollection)
{
    ASObject* prototype = object();
    // Reads "stored" from the object the property was read on, not from the prototype that owns
    // the property. The heir stores 4 and so gets 8.
    ASFunction* getter =
        function([](const FunctionCall& fn) { *fn.result = fn.thisObject->readMember("stored").toInt() * 2; });
    ASFunction* setter = function([](const FunctionCall& fn) { fn.thisObject->setMember("stored", fn.arg(0)); });
    getter->setMember("note", object());
    call(prototype, "addProperty", {"twice", getter, setter});
    ASFunction* constructor = function([](const FunctionCall&) {});
    constructor->setPrototype(prototype);

    ASObject* heir = object();
    heir->setProto(prototype);
    heir->setMember("stored", 4);
    EXPECT_EQ(heir->readMember("twice").toInt(), 8);

    ASObject* attached = object();
    // Set before the class is attached, so it starts as an ordinary member. Attaching passes the 5
    // to the setter of the same name, which writes "stored", and the getter then returns 10.
    attached->setMember("twice", 5);
    attached->attachClass(constructor);
    // The only root. The collection has to reach the accessors through the attached object and its
    // class, and the note through the getter.
    player->getGlobal()->setMember("kept", attached);
    collect();
    EXPECT_EQ(attached->readMember("twice").toInt(), 10) << "the own value went through the class's setter";
    EXPECT_NE(getter->readMember("note").toObject(), nullptr);
    EXPECT_TRUE(attached->isInstanceOf(constructor));
    EXPECT_FALSE(object()->isInstanceOf(constructor));
}

TEST_F(Objects, VariablesAreFoundInScopesLocalsTargetAndPaths)
{
    ASObject* target = object();
    ASObject* child = object();
    target->setMember("child", child);
    target->setMember("v", "target");
    child->setMember("v", "child");
    // Climbing in a path goes through a member with this name; without it "child/../child:v" could
    // not get back to the target.
    child->setMember("..", target);
    ASEnvironment env(player.get(), target);
    for (const char* path : {"child.v", "child:v", "child/:v", "child/../child:v"})
        EXPECT_EQ(text(env.getVariable(path)), "child") << path;
    EXPECT_EQ(text(env.getVariable("Math.PI")), "3.1415926535898");

    env.addLocal("v", "outer");
    env.pushFrameBarrier();
    // The barrier does not hide the caller's local from an assignment, so the outer "v" changes.
    // The declaration after it makes a new, undefined "v" that shadows the outer one.
    env.setVariable("v", "changed");
    env.declareLocal("v");
    EXPECT_TRUE(env.getVariable("v").isUndefined());
    EXPECT_EQ(text(env.locals[0].value), "changed");
    const WithStackEntry scope{child};
    // Scopes of a with statement are searched before locals, so the child's member wins over the
    // undefined local.
    EXPECT_EQ(text(env.getVariable("v", {&scope, 1})), "child");
}

TEST_F(Objects, ScriptFunctionPreloadsRegistersAndCleansUp)
{
    const Ptr<LambdaCode> code = new LambdaCode;
    auto* method = new ASScriptFunction(player.get(), *code, 0);
    method->isFunction2 = true;
    // Registers 1 to 4 are usable. The preloaded values fill them in order: this in 1, arguments
    // in 2 and super in 3; the first parameter asks for 4. The third asks for 5, which must not
    // write outside the registers.
    method->registerCount = 4;
    method->flags = ASScriptFunction::PreloadThis | ASScriptFunction::SuppressThis |
                    ASScriptFunction::PreloadArguments | ASScriptFunction::PreloadSuper;
    method->params.push_back({4, "inRegister"});
    method->params.push_back({0, "byName"});
    method->params.push_back({5, "outOfRange"});

    ASObject* base = object();
    ASObject* derived = object();
    ASObject* instance = object();
    derived->setProto(base);
    // super depends on the object that holds the method, not on the instance: the method is found
    // on derived, so super is base.
    derived->setMember("m", method);
    instance->setProto(derived);

    code->body = [&](ASEnvironment& env) {
        EXPECT_EQ(env.findLocalRegister(1)->toObject(), instance);
        EXPECT_EQ(text(*env.findLocalRegister(2)), "7,8,9");
        EXPECT_EQ(env.findLocalRegister(3)->toObject(), base);
        EXPECT_EQ(env.findLocalRegister(4)->toInt(), 7);
        EXPECT_EQ(env.getVariable("byName").toInt(), 8);
        EXPECT_LT(env.findLocal("this", false), 0);
        // Leaves a value on the stack, which the call has to remove along with its locals and
        // registers. The second round would show anything that stayed behind.
        env.push("left behind");
    };
    ASEnvironment env(player.get(), instance);
    env.localRegisters.push_back("caller's");
    for (int round = 0; round < 2; ++round)
        env.callMethod(*instance, "m", std::vector<ASValue>{7, 8, 9});
    EXPECT_EQ(env.stack.size() + env.locals.size(), 0);
    EXPECT_EQ(text(*env.findLocalRegister(0)), "caller's");
    call(method, "call", {instance, 7, 8, 9});
}

TEST_F(Objects, CollectorFreesCyclesAndFollowsLongChains)
{
    ASObject* a = object();
    auto* b = new ASArray(player.get());
    a->setMember("next", b);
    b->push(a);
    b->push(b);
    const WeakPtr<ASObject> cycle = b;

    ASObject* link = object();
    const WeakPtr<ASObject> tail = link;
    // The first object becomes the end of a chain of 100,000 links, and the newest its head. A
    // marker that called itself for each link could exhaust the stack.
    for (int i = 0; i < 100'000; ++i)
    {
        ASObject* next = std::exchange(link, object());
        link->setMember("next", next);
    }
    player->getGlobal()->setMember("chain", link);
    collect();
    EXPECT_EQ(cycle.get(), nullptr);
    EXPECT_NE(tail.get(), nullptr);

    player->getGlobal()->deleteMember("chain");
    // Runs the collection by hand, in order, so that it can be interrupted. Once the roots are
    // marked the chain is garbage, and a step with an expired deadline still frees one batch of
    // 1024 objects.
    player->beginCollection();
    player->markRoots();
    const int before = player->getHeapSize();
    player->collectStep(0);
    EXPECT_EQ(player->getHeapSize(), before - 1024) << "a deadline in the past allows one batch";
    // Created in the middle of a collection and held by nothing, yet it must survive that
    // collection, because marking is already over.
    const WeakPtr<ASObject> newcomer = object();
    player->collectStep();
    EXPECT_EQ(tail.get(), nullptr);
    EXPECT_NE(newcomer.get(), nullptr);
}

}  // namespace
}  // namespace swfplayer
