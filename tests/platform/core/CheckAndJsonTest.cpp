// The contract check and the depth-limited JSON reader other modules build on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/Check.h"
#include "platform/base/JsonParse.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace hush {
namespace {

// Two different classes are given one registered name on purpose, to bring about the clash.
class First : public Component {
  HUSH_COMPONENT_NAMED(First, Component, "Twin")
};
class Second : public Component {
  HUSH_COMPONENT_NAMED(Second, Component, "Twin")
};

TEST(CheckDeathTest, ABrokenContractStopsTheProgramInEveryBuild) {
  TypeRegistry types;
  types.Register<First>();
  types.Register<First>();  // the same type twice is fine
  // EXPECT_DEATH runs its statement in a child process, so the clash ends only the child and the
  // test carries on with the registry as it was.
  EXPECT_DEATH(types.Register<Second>(), "Check failed: .*two component types share the name Twin");
  EXPECT_DEATH(HUSH_CHECK(1 + 1 == 3, "arithmetic"),
               "1 \\+ 1 == 3 \\(arithmetic\\) at .*CheckAndJsonTest.cpp");
}

TEST(JsonParseLimited, RefusesDeepNestingAndMalformedTextWithOneLine) {
  // Starts with a value that is not the expected one, so the first check proves that the parser
  // wrote it.
  nlohmann::json out = 7;
  std::string error;
  EXPECT_TRUE(ParseJsonLimited(R"([[["a]]]"]]])", out, error, 3)) << error;
  EXPECT_EQ(out.dump(), R"([[["a]]]"]]])") << "brackets inside strings do not count";
  EXPECT_FALSE(ParseJsonLimited("{\"a\":\n [[[1]]]}", out, error, 3));
  EXPECT_EQ(error, "JSON nested deeper than 3 levels at line 2");
  EXPECT_EQ(out.dump(), R"([[["a]]]"]]])") << "left as it was";
  EXPECT_FALSE(ParseJsonLimited("{\"a\": ", out, error));
  EXPECT_EQ(error.rfind("malformed JSON: parse error at line 1, column 7", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Far deeper than the default limit, so the refusal must come from counting levels and not from
  // running out of stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(ParseJsonLimited(deep, out, error));
  EXPECT_EQ(error,
            "JSON nested deeper than " + std::to_string(kJsonDepthLimit) + " levels at line 1");
  // Exactly kJsonDepthLimit levels still parse, so the limit itself is included.
  EXPECT_TRUE(ParseJsonLimited(
      std::string(kJsonDepthLimit, '[') + std::string(kJsonDepthLimit, ']'), out, error));
}

}  // namespace
}  // namespace hush
