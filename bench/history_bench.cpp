// What every text command costs the history once it is full: the snapshot
// pushed into the 50-deep rollback history (49 records moved down) and the
// backlog entry started (49 entries moved down); and a record serialized as
// a save slot writes it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "script/scene_history.h"

namespace {

void BM_PushRollbackFullHistory(benchmark::State& state) {
  auto history = std::make_unique<CSceneHistory>();
  for (int k = 0; k < CSceneHistory::kHistoryDepth; ++k) history->CountText();
  for (auto _ : state) {
    history->Live().token_position += 1;
    history->PushRollback();
    history->AddBacklogText(-1, "name");
    history->AddBacklogText(0, "text");
    history->CountText();
    benchmark::DoNotOptimize(history->Entry(CSceneHistory::kHistoryDepth - 1).token_position);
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
