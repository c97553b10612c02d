# Wraps the CMake build. `make play` and `make test` work on a fresh Debian
# machine: they install missing packages first (tools/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?=
# What `make play` passes to the game: nothing plays the opening, then the
# title; PLAY_ARGS="--start startup" begins the sample story at once.
PLAY_ARGS ?=

# make test-asan: every test in a build of its own by clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. clang
# 14's leak checker misreads this glibc's table of dynamic thread-local
# blocks and its tracer crashes at exit ("Tracer caught signal 11"), so it
# is told not to track them (intercept_tls_get_addr=0).
ASAN_BUILD ?= build-asan
# make fuzz: each fuzz target (fuzz/<target>.cpp) runs FUZZ_SECONDS under
# libFuzzer, FUZZ_JOBS at a time; FUZZ_TARGETS picks some.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 3
FUZZ_TARGETS ?= $(filter-out fuzz_support replay_main,$(basename $(notdir $(wildcard fuzz/*.cpp))))
CLANG_CMAKE_FLAGS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp

.PHONY: all deps configure build test test-asan fuzz play sample bench clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CLANG_CMAKE_FLAGS) -DADV_SANITIZE=ON $(CMAKE_FLAGS)
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CLANG_CMAKE_FLAGS) -DADV_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target adv_fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

sample: build
	$(BUILD)/mksample sample $(BUILD)/sample-game

play: sample
	cd $(BUILD)/sample-game && ../adv $(PLAY_ARGS)

bench: build
	$(BUILD)/adv_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
