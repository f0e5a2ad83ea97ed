# People's entry points; CMake does the work underneath.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all run test bless fuzz clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: all
	cd data && ../$(BUILD)/kelvor3

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Re-records the expected screens (and diagnostics) of the replays after a
# deliberate change of what the screen shows; review them with git diff.
# REPLAYS=name... limits it to those scripts of tests/replay.
REPLAYS ?= $(basename $(notdir $(wildcard tests/replay/*.keys)))
bless: all
	@for name in $(REPLAYS); do tests/replay.sh $(BUILD)/kelvor3 tests/replay/$$name.keys --bless || exit 1; done

# The libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer),
# each run for FUZZ_SECONDS from its seed corpus in fuzz/corpus.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKELVOR_FUZZ=ON -DKELVOR_TESTS=OFF > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
