#include "components/signature_pen.h"

#include <algorithm>

namespace Tollbrook {
namespace {

std::vector<SignaturePen*>& pens() {
  static std::vector<SignaturePen*> list;
  return list;
}

}  // namespace

SignaturePen::SignaturePen() { pens().push_back(this); }
SignaturePen::~SignaturePen() { std::erase(pens(), this); }
const std::vector<SignaturePen*>& SignaturePen::live() { return pens(); }

}  // namespace Tollbrook
