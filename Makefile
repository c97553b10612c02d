# Wraps the CMake build. `make play` and `make test` work on a fresh Debian
# machine: they install missing packages first (tools/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?=
# What `make play` passes to the game: nothing plays the opening, then the
# title; PLAY_ARGS="--start startup" begins the sample story at once.
PLAY_ARGS ?=
# `make soak`: the random-input soak of the sample game, SOAK_FRAMES frames
# of the input stream SOAK_SEED; its figures are printed at the end.
SOAK_FRAMES ?= 200000
SOAK_SEED ?= 23

.PHONY: all deps configure build programs test soak golden-record play sample bench clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what `make play` and `make sample` run: the engine and its tools,
# no tests or benchmarks.
programs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target adv_programs

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

soak: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target test_app
	cd $(BUILD) && ADV_SOAK_FRAMES=$(SOAK_FRAMES) ADV_SOAK_SEED=$(SOAK_SEED) ./test_app --gtest_filter='Soak.*'

# Records the golden playthrough anew (tests/golden/playthrough.txt, its
# pictures in $(BUILD)/golden/expected/), then plays it twice against the
# new recording: a recording that does not hold is not to be committed.
golden-record: build
	ADV_GOLDEN_RECORD=1 $(BUILD)/test_golden
	$(BUILD)/test_golden
	$(BUILD)/test_golden

sample: programs
	$(BUILD)/mksample sample $(BUILD)/sample-game

play: sample
	cd $(BUILD)/sample-game && ../adv $(PLAY_ARGS)

bench: build
	$(BUILD)/adv_bench

clean:
	rm -rf $(BUILD)
