# Front door for the build: everything goes through CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# WERROR=ON makes every compiler warning an error in $(BUILD), as CI builds; the setting stays
# in $(BUILD) until WERROR=OFF is given.
WERROR ?=
werror = $(if $(WERROR),-DBRAMWELL_WERROR=$(WERROR))
# The build's own make runs print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all build play test bench asan fuzz fuzz-seeds clang lint format ci clean screens install \
	deb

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(werror)

build: $(BUILD)/.deps-build $(BUILD)/CMakeCache.txt
	$(if $(WERROR),cmake -S . -B $(BUILD) $(werror) >/dev/null)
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

# The build and every test compiled by clang, warnings as errors (build-clang/).
clang: build-clang/.deps-test
	@sh tools/ensure-deps.sh clang
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRAMWELL_WERROR=ON
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets of fuzz/CMakeLists.txt for the readers of outside files, the line's
# filters and the console device (clang, build-fuzz/): "make fuzz" fuzzes each for 20 s,
# "make fuzz-seeds" runs each over its seeds once.
fuzz fuzz-seeds: build-fuzz/.deps-build
	@sh tools/ensure-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DBRAMWELL_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS) --target $$(cat build-fuzz/fuzz_targets.txt)
	sh fuzz/run.sh build-fuzz $(if $(filter fuzz-seeds,$@),seeds)

# The checks of CI that need no build: the include rules between folders, and the layout
# against .clang-format. "make format" lays the tree out.
lint:
	bash .ci/run includes format
format:
	@sh tools/ensure-deps.sh lint
	sh tools/check-format.sh --fix

# Every stage of CI, as CI runs them (.ci/run).
ci:
	bash .ci/run

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-clang
