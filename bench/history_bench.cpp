// What every text command costs the history once it is full: the snapshot
// pushed into the 50-deep rollback history (49 records moved down) and the
// backlog entry started (49 entries moved down); and a record serialized as
// a save slot writes it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/adv.h"

namespace {

void BM_PushRollbackFullHistory(benchmark::State& state) {
  auto adv = std::make_unique<CADV>();
  adv->history_count = CADV::kHistoryDepth;
  for (auto _ : state) {
    adv->live_record.token_position += 1;
    adv->PushRollback();
    adv->AddBacklogText(-1, "name");
    adv->AddBacklogText(0, "text");
    adv->history_count += 1;
    benchmark::DoNotOptimize(adv->rollback_history[CADV::kHistoryDepth - 1].token_position);
  }
}
BENCHMARK(BM_PushRollbackFullHistory);

void BM_SerializeSaveRecord(benchmark::State& state) {
  SaveRecord record;
  std::vector<uint8_t> bytes(kSaveRecordSize);
  for (auto _ : state) {
    record.Serialize(bytes.data());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SerializeSaveRecord);

}  // namespace
