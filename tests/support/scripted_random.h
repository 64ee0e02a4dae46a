#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/random_source.h"

namespace pocken::test_support {

// Answers each draw from a script (or from a rule when the script is empty) and keeps the n
// of every call, so a test can see how many draws were taken and in which order.
class ScriptedRandom final : public RandomSource {
 public:
  using Rule = std::function<std::int32_t(std::int32_t n)>;

  ScriptedRandom() = default;
  explicit ScriptedRandom(Rule rule) : rule_(std::move(rule)) {}

  void Script(std::vector<std::int32_t> draws) { script_.assign(draws.begin(), draws.end()); }

  void Randomize() override { ++randomizeCalls_; }

  std::int32_t Random(std::int32_t n) override {
    requests_.push_back(n);
    std::int32_t draw = 0;
    if (!script_.empty()) {
      draw = script_.front();
      script_.pop_front();
    } else if (rule_) {
      draw = rule_(n);
    }
    if (draw < 0 || draw >= n) throw std::logic_error("scripted draw outside 0 to n - 1");
    return draw;
  }

  std::unique_ptr<RandomSource> Clone() const override {
    return std::make_unique<ScriptedRandom>(*this);
  }

  const std::vector<std::int32_t>& requests() const { return requests_; }
  int randomizeCalls() const { return randomizeCalls_; }

  // Rules for whole runs of draws.
  static std::int32_t Lowest(std::int32_t) { return 0; }
  static std::int32_t Highest(std::int32_t n) { return n - 1; }

 private:
  Rule rule_;
  std::deque<std::int32_t> script_;
  std::vector<std::int32_t> requests_;
  int randomizeCalls_ = 0;
};

}  // namespace pocken::test_support
