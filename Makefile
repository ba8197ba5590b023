# Front door for the build: everything goes through CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all build play test bench asan fuzz clean screens install deb

all: build

# The packages each kind of work needs (tools/ensure-deps.sh), looked for once for each build
# tree, and again when the script changes: DIR/.deps-build for building, DIR/.deps-deb also
# for the Debian package, DIR/.deps-test also for the tests.
%/.deps-build: tools/ensure-deps.sh
	@sh tools/ensure-deps.sh
	@mkdir -p $(@D) && touch $@
%/.deps-deb: tools/ensure-deps.sh
	@sh tools/ensure-deps.sh deb
	@mkdir -p $(@D) && touch $@
%/.deps-test: tools/ensure-deps.sh
	@sh tools/ensure-deps.sh test
	@mkdir -p $(@D) && touch $@

$(BUILD)/CMakeCache.txt: | $(BUILD)/.deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/.deps-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A local visit of the door in the prepared door directory, after the daily reset, so that
# the sysop may play again on the same day.
play: build
	cd $(BUILD)/door && ../bin/bramkeep && ../bin/bramquiz bramwell.cfg LOCAL

# Draws the door's screens (game/assets/*.ans) again from their sources in game/screens/.
screens: build
	$(BUILD)/obj/game/screens/drawscreens game/assets game/screens/*.screen

test: $(BUILD)/.deps-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The programs, the door template, the guide and the manual pages under $(PREFIX) (DESTDIR is
# honoured); a sysop's door directory is never touched.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package bramwell-trivia_VERSION_ARCH.deb in $(BUILD)/.
deb: $(BUILD)/.deps-deb build
	cd $(BUILD) && cpack -G DEB

bench: build
	sh bench/run.sh $(BUILD)

# The same tests under AddressSanitizer and UBSan.
asan: build-asan/.deps-test
	cmake -S . -B build-asan -DBRAMWELL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets for the readers of outside files and the console device (clang).
fuzz:
	@sh tools/ensure-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DBRAMWELL_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS)
	sh fuzz/run.sh build-fuzz

clean:
	rm -rf $(BUILD) build-asan build-fuzz
