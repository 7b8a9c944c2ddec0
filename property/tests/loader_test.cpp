// Fluid files: cipher, document reader, Equations record, registry and loader.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "document.hpp"
#include "fixed_chebyshev.hpp"
#include "fluid_fixture.hpp"
#include "registry.hpp"
#include "tomcrypt.hpp"

using namespace TAVRIN;
using tavrin_test::TempFolder;

namespace {

// Captures the library logger's messages for one test.
class LogCapture {
public:
    // The ring keeps the last 200 messages and drops older ones, so a test that logs more than
    // that between its start and its check can no longer find the first ones. The 40 messages
    // counted in MissingAndMalformedMembers fit easily.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(200)) {
        set_logger_silencing(false);
        auto logger = library_logger();
        // The sink joins those the shared library logger already has. The same pointer stays in
        // sink_, which is how the destructor finds it again.
        logger->sinks().push_back(sink_);
        logger->set_level(spdlog::level::trace);
    }
    // Removes this capture's own sink by pointer and leaves other sinks in place. The level is set
    // to off whatever it was before, so two captures must not overlap: the end of the first would
    // silence the logger for the second.
    ~LogCapture() {
        auto logger = library_logger();
        auto& sinks = logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        logger->set_level(spdlog::level::off);
        set_logger_silencing(true);
    }
    // Matches by substring because last_formatted() returns whole log lines, in which the message
    // follows whatever prefix the sink's pattern adds.
    bool contains(const std::string& text) const {
        for (const auto& line : sink_->last_formatted())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : sink_->last_formatted())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

BaseFluid sample_fluid() {
    BaseFluid f;
    f.name = "R999";
    f.components = {"R32", "R125"};
    f.mass_fractions = {0.5, 0.5};
    f.molar_mass = 0.0726;
    f.p_crit = 4.9e6;
    f.T_crit = 344.5;
    f.v_crit = 0.00182;
    return f;
}

// The result is the same on every call, so a test can call it again for a reference to compare a
// loaded equation with. Coefficient i is 1/(1+i) in Eigen's column-major order: for 3 rows the
// first column is 1, 1/2, 1/3 and the second starts with 1/4. None is zero, so a lost or swapped
// one changes the value.
Chebyshev chebyshev(int rows, int cols) {
    Chebyshev c;
    c.function->setXRange(200.0, 340.0);
    c.function->setYRange(0.0007, 0.002);
    Eigen::MatrixXd m(rows, cols);
    for (Eigen::Index i = 0; i < m.size(); ++i) m(i) = 1.0 / (1.0 + static_cast<double>(i));
    c.setCoefficients(m);
    return c;
}

MartinHouEquation martin_hou() {
    MartinHouEquation e;
    // The fifth entries 7, 8 and 9 differ between A, B and C, so a reader that mixed up the arrays
    // or stopped after four entries would show; ReadsEveryMember checks C[4] by itself.
    e.A = {-150.0, 0.3, -1e-4, 1e-8, 7.0};
    e.B = {0.08, -1e-4, 1e-7, -1e-11, 8.0};
    e.C = {-2000.0, 3.0, -1e-3, 1e-7, 9.0};
    e.b = 3e-4;
    e.K = 5.475;
    e.alpha = 0.5;
    e.cdot = 0.25;
    e.href = 1000.0;
    e.sref = 2.0;
    e.hvT_coeffs = {700.0, 1.2, -4e-4, 0, 0, 0, 0, 0, 0};
    e.data_source = "fit";
    e.T_min = 200.0;
    e.T_max = 400.0;
    // Each call wraps a new BaseFluid. ReadsEveryMember still expects a loaded equation to equal a
    // fresh one, so that comparison must not depend on the fluid being the same object.
    e.setFluid(std::make_shared<BaseFluid>(sample_fluid()));
    return e;
}

// A complete document of the fluid `name`: every record member, one equation of each class.
DocumentBuilder full_document(const std::string& name = "R999") {
    Equations record;
    record.author = "author";
    record.date = "2026-01-01";
    record.gui_version = "1.0";
    record.fluid = std::make_shared<BaseFluid>(sample_fluid());
    // The name goes into both the fluid and fluid_name. The loader tests save documents under file
    // names that do or do not agree with it, and has_fluid can switch off the first while the
    // second stays.
    record.fluid->name = name;
    record.fluid_name = name;
    record.data_source_eos = "eos";
    record.data_version_eos = "1";
    record.data_source_transport = "trs";
    record.data_version_transport = "2";
    record.description = "test fluid";
    record.T_max = 400;
    record.T_min = 200;
    record.p_max = 5e6;
    record.p_min = 1e3;
    record.v_max = 10;
    record.v_min = 6e-4;
    record.T_dew_min = 210;
    record.T_dew_max_p_max = 380;
    record.T_min_liq = 205;
    record.T_range_num = 3;
    record.p_range_num = 4;
    record.use_transcritical = true;
    record.use_eos = true;
    record.dT_sat = 0.1;
    record.dT_crt = 0.2;
    record.dT_lim = 0.3;
    DocumentBuilder doc;
    doc.setRecordFields(record);
    Polynomial line;
    line.setCoefficients(std::vector<double>{1.0, 2.0, 3.0});
    line.function->x_low = -1;
    line.log_y = true;
    line.nrm_x = 300.0;
    doc.setEquation("bnd_p_T_B", line);
    // The two 21 by 21 series differ only in nrm_z. The unscaled one is expected back as a
    // FixedChebyshev<21, 21>, the scaled one as a general Chebyshev.
    auto plain = chebyshev(21, 21);
    doc.setEquation("p_Tv_L", plain);
    auto scaled = chebyshev(21, 21);
    scaled.nrm_z = 2.0;
    doc.setEquation("h_Tv_L", scaled);
    doc.setEquation("p_Tv_V", martin_hou());
    return doc;
}

// Starts from a new record each time, so a member the document lacks shows its default value and
// not one from an earlier read. Exceptions from read_document pass through to the test.
Equations read_text(const std::string& text) {
    Equations record;
    read_document(text, record);
    return record;
}

}  // namespace

TEST(FluidCipher, RoundTripAndKeyDerivation) {
    auto crypt = QPX::TomCrypt::create_default();
    ASSERT_TRUE(crypt);
    EXPECT_EQ(crypt->iv_size, 16u);
    EXPECT_EQ(crypt->key_size, 32u);
    ASSERT_TRUE(crypt->set_key("00112233445566778899AABBCCDDEEFF"));
    // The text is 1004 bytes, which is 62 blocks of 16 and 12 bytes over, so the round trip also
    // covers a last block that is not full.
    QPX::CipherText plain{std::string("0123456789ABCDEF"), std::string(1000, 'x') + "tail"};
    QPX::CipherText cipher, back;
    ASSERT_TRUE(crypt->encrypt(plain, cipher));
    EXPECT_NE(cipher.data, plain.data);
    ASSERT_TRUE(crypt->decrypt(cipher, back));
    EXPECT_EQ(back.data, plain.data);

    auto other = QPX::TomCrypt::create_default();
    const std::string long_key = std::string(512, 'k');
    // Only the first 512 characters of the key text count: with a different tail behind them the
    // derived key must be the same as without it.
    ASSERT_TRUE(other->set_key(long_key + "different tail"));
    auto reference = QPX::TomCrypt::create_default();
    ASSERT_TRUE(reference->set_key(long_key));
    EXPECT_EQ(other->key, reference->key);
    // An empty key text is refused and the key set before it stays at its full 32 bytes.
    EXPECT_FALSE(reference->set_key(""));
    EXPECT_EQ(reference->key.size(), 32u);
}

TEST(FluidCipher, CounterModeMatchesAesOfTheLittleEndianCounter) {
    // The key stream is AES(IV), AES(IV + 1), ... with byte 0 the least significant.
    auto crypt = QPX::TomCrypt::create_default();
    crypt->set_key("5A1F3C9E07B24D68A3E1F0C2B7D49E85");
    // Fifteen bytes of 1 with 0xff in byte 0, so that the step to the second block has to carry. A
    // counter that ran from the other end would change byte 15 instead, and the second comparison
    // would fail.
    std::string iv(16, '\x01');
    iv[0] = '\xff';
    // Counter mode XORs the key stream onto the text, so encrypting 32 zero bytes yields two
    // blocks of the bare key stream.
    QPX::CipherText zeros{iv, std::string(32, '\0')}, stream;
    ASSERT_TRUE(crypt->encrypt(zeros, stream));
    symmetric_key skey;
    ASSERT_EQ(aes_setup(reinterpret_cast<const unsigned char*>(crypt->key.data()), 32, 0, &skey),
              CRYPT_OK);
    unsigned char block[16], expected[16];
    std::memcpy(block, iv.data(), 16);
    aes_ecb_encrypt(block, expected, &skey);
    EXPECT_EQ(0, std::memcmp(expected, stream.data.data(), 16));
    block[0] = 0x00;  // 0xff + 1 carries into byte 1
    block[1] = 0x02;
    aes_ecb_encrypt(block, expected, &skey);
    EXPECT_EQ(0, std::memcmp(expected, stream.data.data() + 16, 16));
}

TEST(FluidCipher, MalformedFilesAreRefusedWithTheirMessage) {
    TempFolder folder;
    auto crypt = QPX::TomCrypt::create_default();
    crypt->set_key(fluid_key_text());
    LogCapture log;
    // A refused file must leave the caller's string as it was; each failing case below checks for
    // this text.
    std::string out = "unchanged";
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The cases show the header's rules. Byte 128 must be zero, and the IV runs up to the first
    // zero byte. Here zeros stand at 12 and 128, so the IV counts as 12 bytes. With the zero at
    // 128 alone it counts as 128, and with a nonzero byte 128 the zero at 16 does not help.
    std::string short_iv(200, 'a');
    short_iv[12] = '\0';
    short_iv[128] = '\0';
    std::string long_iv(200, 'a');
    long_iv[128] = '\0';
    std::string no_delimiter(200, 'a');
    no_delimiter[16] = '\0';
    no_delimiter[128] = '\x01';
    const Case cases[] = {
        {std::string(128, 'a'), "Empty or corrupted file: file size too small."},
        {no_delimiter, "Empty or corrupted file: missing IV delimiter."},
        {short_iv, "IV sizes do not match: 16 vs. 12"},
        {long_iv, "IV sizes do not match: 16 vs. 128"},
    };
    // All cases share one log, so their order matters: "16 vs. 12" is also part of "16 vs. 128",
    // and if the long IV came first, its message would satisfy the check for the short one.
    for (const auto& c : cases) {
        const auto p = folder.path() / "bad.ref";
        tavrin_test::write_bytes(p, c.bytes);
        EXPECT_FALSE(crypt->decrypt_file(p.string(), out)) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_EQ(out, "unchanged");
    }
    EXPECT_FALSE(crypt->decrypt_file((folder.path() / "missing.ref").string(), out));
    EXPECT_TRUE(log.contains("Input file could not be opened!"));

    auto keyless = QPX::TomCrypt::create_default();
    // The smallest file that is accepted: 16 IV bytes, zeros through byte 128 and no cipher text.
    // The IV bytes run from 1 to 16 because a zero among them would end the IV early. Without a
    // key it is refused; with one it decrypts to an empty string, which is a success and not an
    // error.
    std::string valid(129, '\0');
    for (int i = 0; i < 16; ++i) valid[i] = static_cast<char>(i + 1);
    tavrin_test::write_bytes(folder.path() / "empty.ref", valid);
    EXPECT_FALSE(keyless->decrypt_file((folder.path() / "empty.ref").string(), out));
    EXPECT_TRUE(log.contains("Key sizes do not match: 32 vs. 0"));
    EXPECT_TRUE(crypt->decrypt_file((folder.path() / "empty.ref").string(), out));
    EXPECT_EQ(out, "");
}

TEST(FluidDocument, ReadsEveryMember) {
    const Equations r = read_text(full_document().text());
    EXPECT_EQ(r.author, "author");
    EXPECT_EQ(r.gui_version, "1.0");
    ASSERT_TRUE(r.fluid);
    EXPECT_TRUE(r.fluid->equals(sample_fluid()));
    EXPECT_EQ(r.description, "test fluid");
    EXPECT_EQ(r.T_dew_max_p_max, 380.0);
    EXPECT_EQ(r.T_min_liq, 205.0);
    EXPECT_EQ(r.p_range_num, 4);
    EXPECT_TRUE(r.use_transcritical);
    EXPECT_FALSE(r.use_liquid);
    EXPECT_EQ(r.dT_lim, 0.3);

    auto line = std::dynamic_pointer_cast<Polynomial>(r.bnd_p_T_B);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->function->x_low, -1);
    EXPECT_TRUE(line->log_y);
    EXPECT_EQ(line->nrm_x, 300.0);
    // A coefficient list given as a vector comes back as one column, here 3 rows.
    EXPECT_EQ(line->function->coeffs.rows(), 3);

    // The extra parentheses keep the macro from splitting its argument at the comma in <21, 21>.
    EXPECT_TRUE((std::dynamic_pointer_cast<FixedChebyshev<21, 21>>(r.p_Tv_L)));
    auto scaled = std::dynamic_pointer_cast<Chebyshev>(r.h_Tv_L);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->nrm_z, 2.0);
    // The fixed-size equation answers as the general one would.
    double a = 0, b = 0;
    ASSERT_EQ(r.p_Tv_L->evaluate(250.0, 0.001, a), 0);
    ASSERT_EQ(chebyshev(21, 21).evaluate(250.0, 0.001, b), 0);
    EXPECT_NEAR(a, b, 1e-12 * std::fabs(b));

    ASSERT_TRUE(r.martin_hou);
    // One object fills three places: the Martin-Hou equation read for p_Tv_V is also the record's
    // equation of state and its martin_hou member.
    EXPECT_EQ(r.eos, r.martin_hou);
    EXPECT_EQ(r.p_Tv_V, r.martin_hou);
    EXPECT_TRUE(r.martin_hou->equals(martin_hou()));
    EXPECT_EQ(r.martin_hou->C[4], 9.0);
}

TEST(FluidDocument, MissingAndMalformedMembers) {
    {
        LogCapture log;
        const Equations r = read_text(R"({"equations": {}})");
        EXPECT_TRUE(r.author.empty());
        EXPECT_TRUE(std::isnan(r.T_max));
        EXPECT_FALSE(r.p_Tv_V);
        EXPECT_TRUE(log.contains("Could not load base properties for \"TAVRIN::Equations\"."));
        EXPECT_TRUE(log.contains("Could not load PropertyEquation objects for \"TAVRIN::Equations\"."));
        // Each equation the document lacks is reported with a message of its own, and none of them
        // stops the reading.
        EXPECT_EQ(log.count("Could not load equation object"), 40u);
    }
    auto doc = full_document();
    // Members of a block are read in a fixed order, and the first missing one ends that block.
    // Blocks read separately, such as the author or the equations, go on.
    doc.remove("T_max");
    Equations r = read_text(doc.text());
    EXPECT_EQ(r.description, "test fluid");  // read before the error
    EXPECT_TRUE(std::isnan(r.T_min));         // skipped after it
    EXPECT_EQ(r.author, "author");            // other blocks unaffected
    EXPECT_TRUE(r.martin_hou);

    doc = full_document();
    // With the flag off the record still has a fluid object, but an empty one, so r.fluid may be
    // followed without a null check. fluid_name is a member of its own and is read all the same.
    doc.setBoolean("has_fluid", false);
    r = read_text(doc.text());
    EXPECT_TRUE(r.fluid->name.empty());
    EXPECT_EQ(r.fluid_name, "R999");

    doc = full_document();
    // The writer prints this as 3.0, which JSON readers keep apart from the integer 3. The reader
    // does not convert it, so T_range_num stays 0.
    doc.document()["equations"]["T_range_num"].SetDouble(3.0);
    r = read_text(doc.text());
    EXPECT_EQ(r.T_range_num, 0);
    EXPECT_FALSE(r.use_transcritical);  // the block ended at the rejected integer

    doc = full_document();
    // The type now says Chebyshev while the stored data is still that of a polynomial. The slot is
    // left empty instead of being filled with a half-read equation.
    doc.setType("bnd_p_T_B", CHEBYSHEV_EOS);
    r = read_text(doc.text());
    EXPECT_FALSE(r.bnd_p_T_B);

    // Unlike a missing member, a document without "equations", one that is not an object, or an
    // empty text is an error for the caller.
    EXPECT_THROW(read_text(R"({"other": {}})"), std::exception);
    EXPECT_THROW(read_text(R"([1, 2])"), std::exception);
    EXPECT_THROW(read_text(""), std::exception);
}

TEST(FluidDocument, ZerosWithAnExponentReadAsZero) {
    // A zero written with an exponent beyond the number parser's fast range once reached its
    // normalisation with a zero significand (undefined: the value read could be anything).
    const std::string text = full_document().text();
    const std::string member = "\"dT_lim\":0.3";
    // The replacement below depends on the writer's exact text, without spaces. The check stops
    // the test here if that changes, because replace would throw on a position that was not found.
    ASSERT_NE(text.find(member), std::string::npos);
    for (const std::string zero : {"0e-30", "-0.000E+400", "0.0e-324", "0E40"}) {
        std::string damaged = text;
        damaged.replace(damaged.find(member), member.size(), "\"dT_lim\":" + zero);
        // A text that looks like such a number stays a text.
        damaged.replace(damaged.find("\"test fluid\""), 12, "\"0e-30 fluid\"");
        const Equations r = read_text(damaged);
        EXPECT_EQ(r.dT_lim, 0.0) << zero;
        // -0.0 equals 0.0, so the sign needs a check of its own: only "-0.000E+400" may come back
        // negative.
        EXPECT_EQ(std::signbit(r.dT_lim), zero[0] == '-') << zero;
        EXPECT_EQ(r.description, "0e-30 fluid");
        EXPECT_EQ(r.dT_crt, 0.2);
    }
}

TEST(FluidDocument, MatrixRecordsAndRanges) {
    auto doc = full_document();
    auto& a = doc.document().GetAllocator();
    // This reference and the allocator belong to the current document, so set_data may be used
    // only until doc is assigned anew further down.
    auto& coeffs = doc.document()["equations"]["bnd_p_T_B"]["poly"]["coeffs"];
    auto set_data = [&](const std::string& json) {
        rapidjson::Document d;
        d.Parse(json.c_str());
        // Copies with the target document's allocator, because d and its memory are gone when the
        // lambda returns.
        coeffs["data"].CopyFrom(d, a);
    };
    // Rows of unequal length make the whole matrix empty, but the equation itself is still
    // created.
    set_data("[[1,2],[3]]");
    Equations r = read_text(doc.text());
    ASSERT_TRUE(r.bnd_p_T_B);
    Eigen::MatrixXd m;
    std::dynamic_pointer_cast<Polynomial>(r.bnd_p_T_B)->coefficients(m);
    EXPECT_EQ(m.size(), 0);
    // A single row stays 1 by 3; it is not turned into the column a polynomial is normally written
    // with.
    set_data("[[1,2,3]]");
    r = read_text(doc.text());
    std::dynamic_pointer_cast<Polynomial>(r.bnd_p_T_B)->coefficients(m);
    EXPECT_EQ(m.rows(), 1);
    EXPECT_EQ(m.cols(), 3);

    doc = full_document();
    // Only the start of the x range is damaged, yet its end and half width are expected to be NaN
    // too, while the y range keeps its values. The writer has to print NaN and the reader to
    // accept it, although standard JSON has no such number.
    doc.document()["equations"]["h_Tv_L"]["cheb"]["x_start"].SetDouble(
        std::numeric_limits<double>::quiet_NaN());
    const std::string text = doc.text();
    EXPECT_NE(text.find("NaN"), std::string::npos);
    r = read_text(text);
    auto c = std::dynamic_pointer_cast<Chebyshev>(r.h_Tv_L);
    ASSERT_TRUE(c);
    EXPECT_TRUE(std::isnan(c->function->x_end));
    EXPECT_TRUE(std::isnan(c->function->x_half));
    EXPECT_EQ(c->function->y_start, 0.0007);
}

TEST(EquationsRecord, StoringRules) {
    Equations r;
    EXPECT_FALSE(r.set_equation("p_Tv_V", nullptr));
    auto mh = std::make_shared<MartinHouEquation>(martin_hou());
    // A Martin-Hou equation goes into the pressure slot whichever property name it is stored
    // under, and becomes the equation of state. The enthalpy slot stays empty, and a lookup
    // reaches the equation by falling back.
    ASSERT_TRUE(r.set_equation("h_Tv_V", mh));
    EXPECT_EQ(r.p_Tv_V, mh);
    EXPECT_FALSE(r.h_Tv_V);
    EXPECT_EQ(r.eos, mh);
    EXPECT_EQ(r.find_equation("h_Tv_V"), mh);  // falls back to the pressure equation
    EXPECT_EQ(r.find_equation("v_Tv_V"), mh);
    EXPECT_FALSE(r.find_equation("cp_Tv_V"));

    auto s = std::make_shared<Chebyshev>(chebyshev(3, 3));
    // Storing a Chebyshev equation for the vapour replaces the Martin-Hou equation of state with
    // one built from the Chebyshev equations in the record, and martin_hou is cleared.
    ASSERT_TRUE(r.set_equation("s_Tv_V", s));
    auto ceos = std::dynamic_pointer_cast<ChebyshevEquationOfState>(r.eos);
    ASSERT_TRUE(ceos);
    EXPECT_FALSE(r.martin_hou);
    EXPECT_FALSE(ceos->p_equation);  // the Martin-Hou equation is no Chebyshev equation
    EXPECT_EQ(ceos->s_equation, s);
    EXPECT_EQ(ceos->fluid, r.fluid);

    auto poly = std::make_shared<Polynomial>();
    // The name v_Tv_L also leads to the pressure slot, and lookups for v and s of the liquid fall
    // back to it.
    ASSERT_TRUE(r.set_equation("v_Tv_L", poly));
    EXPECT_EQ(r.p_Tv_L, poly);
    EXPECT_EQ(r.find_equation("v_Tv_L"), poly);
    EXPECT_EQ(r.find_equation("s_Tv_L"), poly);
    EXPECT_FALSE(r.set_equation("bnd_v_T_C", poly));

    Equations fixed;
    ASSERT_TRUE(fixed.set_equation("p_Tv_V", std::make_shared<FixedChebyshev<16, 16>>()));
    // A fixed-size equation is of the Chebyshev type but no general Chebyshev equation: the
    // equation of state is built without a pressure function.
    auto fixed_eos = std::dynamic_pointer_cast<ChebyshevEquationOfState>(fixed.eos);
    ASSERT_TRUE(fixed_eos);
    EXPECT_FALSE(fixed_eos->p_equation);
    double p = 5.0;
    // Without a pressure function the call reports 1, not 0 as a successful evaluation does.
    EXPECT_EQ(fixed_eos->pressure(300.0, 0.1, p), 1);

    // After a reset the fluid pointer is still set, but the fluid holds no values: its numbers are
    // NaN.
    r.reset();
    EXPECT_FALSE(r.p_Tv_L);
    ASSERT_TRUE(r.fluid);
    EXPECT_TRUE(std::isnan(r.fluid->T_crit));
}

TEST(EquationsRecord, EqualityComparesFluidIdentityAndEquationTypes) {
    Equations a, b;
    EXPECT_FALSE(a.equals(b));  // different BaseFluid objects
    // Sharing the fluid is a precondition for equality here, since two default records with fluids
    // of their own already count as different.
    b.fluid = a.fluid;
    EXPECT_TRUE(a.equals(b));
    a.set_equation("bnd_h_T_B", std::make_shared<Polynomial>());
    EXPECT_FALSE(a.equals(b));
    auto other = std::make_shared<Polynomial>();
    other->setCoefficients(std::vector<double>{5.0});
    b.set_equation("bnd_h_T_B", other);
    EXPECT_TRUE(a.equals(b));  // compared by type only
    b.set_equation("bnd_h_T_B", std::make_shared<Chebyshev>());
    EXPECT_FALSE(a.equals(b));
    a.T_max = 300.0;
    b.set_equation("bnd_h_T_B", other);
    // This is the next double above 300, one rounding step away, so numbers are compared with a
    // tolerance and not bit for bit.
    b.T_max = 300.00000000000006;
    EXPECT_TRUE(a.equals(b));
}

// Gives each test a new folder with R999.ref and makes it the fluid path. As the folder's name is
// new each time, the path changes and the loader clears its registry, so a test starts with no
// fluids loaded. If the path is refused, the ASSERT in SetUp keeps the test body from running.
class FluidLoader : public ::testing::Test {
protected:
    void SetUp() override {
        tavrin_test::write_fluid(folder.path() / "R999.ref", full_document().text());
        ASSERT_EQ(update_fluid_path(folder.str()), 0);
    }
    TempFolder folder;
};

TEST_F(FluidLoader, FindsFluidInAnyLetterCase) {
    // The load counter goes on across tests, so tests compare it with its value at their start and
    // not with a fixed number.
    const auto before = fluid_load_count();
    auto a = find_fluid("R999");
    ASSERT_TRUE(a);
    EXPECT_EQ(find_fluid("r999"), a);
    EXPECT_EQ(fluid_load_count(), before + 1);
    EXPECT_TRUE(find_equation_of_state("R999"));
    EXPECT_EQ(find_base_fluid("R999")->name, "R999");
    EXPECT_EQ(library_logger()->level(), spdlog::level::off);

    // A file whose name differs in case is found through the folder listing.
    TempFolder other;
    tavrin_test::write_fluid(other.path() / "r777.REF", full_document("R777").text());
    // The extension must end the file name: a name that merely contains .ref is not taken, and
    // R778 stays unknown.
    tavrin_test::write_fluid(other.path() / "R778.ref.bak", full_document("R778").text());
    ASSERT_EQ(update_fluid_path(other.str()), 0);
    ASSERT_TRUE(find_fluid("R777"));
    EXPECT_EQ(fluid_registry().begin()->first, "R777");
    EXPECT_FALSE(find_fluid("R778"));
}

TEST_F(FluidLoader, WriterToolOutputLoads) {
    const auto json = folder.path() / "R555.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the writer tool opens it.
    std::ofstream(json) << full_document("R555").text();
    const std::string command = std::string(TAVRIN_WRITE_TOOL) + " " + json.string() + " " +
                                (folder.path() / "R555.ref").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(find_fluid("r555"));

    // Not a fluid document: refused, nothing written.
    std::ofstream(folder.path() / "bad.json") << "[1, 2, 3]";
    const std::string bad = std::string(TAVRIN_WRITE_TOOL) + " " + (folder.path() / "bad.json").string() +
                            " " + (folder.path() / "BAD.ref").string() + " 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BAD.ref"));

    // Each file gets a fresh IV.
    tavrin_test::write_fluid(folder.path() / "A.ref", "{}");
    tavrin_test::write_fluid(folder.path() / "B.ref", "{}");
    std::ifstream fa(folder.path() / "A.ref", std::ios::binary), fb(folder.path() / "B.ref", std::ios::binary);
    std::string ia(16, '\0'), ib(16, '\0');
    fa.read(ia.data(), 16);
    fb.read(ib.data(), 16);
    EXPECT_NE(ia, ib);
    // The reader takes the first zero byte as the end of the IV, so an IV with a zero inside would
    // make its own file unreadable.
    EXPECT_EQ(ia.find('\0'), std::string::npos);
}

TEST_F(FluidLoader, FailedLoadsLeaveNothingBehind) {
    LogCapture log;
    // 128 bytes is one fewer than the smallest file the cipher accepts, so the failure comes
    // before any decryption.
    tavrin_test::write_bytes(folder.path() / "SHORT.ref", std::string(128, 'a'));
    EXPECT_FALSE(find_fluid("SHORT"));
    EXPECT_TRUE(log.contains("Could not read encrypted file"));
    // This file decrypts well but has no "equations", so read_document throws. The loader must
    // turn that into a logged failure and an empty result.
    tavrin_test::write_fluid(folder.path() / "NOEQ.ref", R"({"fluid": {}})");
    EXPECT_FALSE(find_fluid("NOEQ"));
    EXPECT_TRUE(log.contains("Error while loading fluid"));
    EXPECT_TRUE(log.contains("equations"));
    EXPECT_FALSE(find_fluid(""));
    EXPECT_TRUE(log.contains("Recieved and empty string"));
    EXPECT_FALSE(find_fluid("NONE"));
    EXPECT_TRUE(fluid_registry().empty());

    // A name cannot reach outside the fluid folder.
    TempFolder outside;
    tavrin_test::write_fluid(outside.path() / "R999.ref", full_document().text());
    // Both folders lie side by side in the temporary folder, so this path really leads to a valid
    // R999.ref. The lookup can fail only because such a name is refused.
    const std::string escape = "../" + outside.path().filename().string() + "/R999";
    EXPECT_FALSE(find_fluid(escape));
    EXPECT_FALSE(find_fluid(outside.str() + "/R999"));
    EXPECT_TRUE(fluid_registry().empty());

    // A document whose "equations" is empty still loads.
    tavrin_test::write_fluid(folder.path() / "EMPTY.ref", R"({"equations": {}})");
    auto empty = find_fluid("EMPTY");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(find_equation_of_state("EMPTY"));
}

// A valid file of one fluid saved under another fluid's name (R22's file as R134a.ref, made by
// the writer tool) is refused as a failed load: the document names its fluid. Under its own name,
// in any letter case, the same document loads; so does one that names no fluid.
TEST_F(FluidLoader, RefusesAFileOfAnotherFluid) {
    LogCapture log;
    const auto json = folder.path() / "R22.json";
    std::ofstream(json) << full_document("R22").text();
    for (const char* file : {"R134a.ref", "r22.ref"}) {
        const std::string command = std::string(TAVRIN_WRITE_TOOL) + " " + json.string() + " " +
                                    (folder.path() / file).string() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const auto before = fluid_load_count();
    EXPECT_FALSE(find_fluid("R134a"));
    EXPECT_FALSE(find_equation_of_state("R134a"));
    EXPECT_TRUE(log.contains("holds the fluid \"R22\", not \"R134a\""));
    // A refused document does not count as a load and leaves no entry in the registry.
    EXPECT_EQ(fluid_load_count(), before);
    EXPECT_TRUE(fluid_registry().empty());
    const auto r22 = find_fluid("R22");
    ASSERT_TRUE(r22);
    EXPECT_EQ(r22->fluid_name, "R22");
    tavrin_test::write_fluid(folder.path() / "NONAME.ref", R"({"equations": {}})");
    EXPECT_TRUE(find_fluid("NONAME"));
}

TEST_F(FluidLoader, ConcurrentRequestsLoadOnce) {
    const auto before = fluid_load_count();
    // The threads add to this counter at the same time, so it has to be atomic. All are joined
    // before the check, and each of the eight must get the fluid although only one load takes
    // place.
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            if (find_fluid("R999")) ++found;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(found.load(), 8);
    EXPECT_EQ(fluid_load_count(), before + 1);
}

TEST_F(FluidLoader, FolderUpdates) {
    LogCapture log;
    ASSERT_TRUE(find_fluid("R999"));
    // Held across the path changes below, so that the last check can use the record after the
    // registry has been cleared.
    auto held = find_fluid("R999");
    // Setting the current path again changes nothing, and the loaded fluid stays in the registry.
    EXPECT_EQ(update_fluid_path(folder.str()), 0);
    EXPECT_TRUE(log.contains("Skipping path update for"));
    EXPECT_EQ(fluid_registry().size(), 1u);

    // A path that cannot be found returns 1 and keeps the old one.
    EXPECT_EQ(update_fluid_path(folder.str() + "/no-such-folder"), 1);
    EXPECT_EQ(fluid_path(), folder.str());

    // The path itself wins over a TAVRIN_FLUIDS subfolder inside it.
    std::filesystem::create_directories(folder.path() / "TAVRIN_FLUIDS");
    EXPECT_EQ(update_fluid_path(folder.str()), 0);
    EXPECT_EQ(fluid_path(), folder.str());

    // A relative path below the library's own folder.
    const auto below = std::filesystem::path(library_folder()) / "tavrin_rel_fluids";
    std::filesystem::create_directories(below);
    EXPECT_EQ(update_fluid_path("tavrin_rel_fluids"), 0);
    EXPECT_EQ(std::filesystem::path(fluid_path()), below);
    EXPECT_TRUE(log.contains("Clearing fluid library on path update"));
    EXPECT_TRUE(fluid_registry().empty());
    std::filesystem::remove_all(below);
    // The record a caller still holds stays usable.
    EXPECT_EQ(held->fluid->name, "R999");
}

// The residual table of a Chebyshev equation ("isobar_residuals", rows of p, T, v and the
// residual) is written and read with it; a document without it (as every file written before
// it) reads the series alone, and one with a damaged table loads with the series alone and says
// which equation's table it ignored.
TEST(FluidDocument, IsobarResidualsOfAChebyshevEquation) {
    Chebyshev viscosity = chebyshev(6, 4);
    viscosity.log_y = true;
    viscosity.log_z = true;
    // With log_y set the range is given as logarithms of v. The volumes in the table, 0.020 to
    // 0.044, lie inside it.
    viscosity.function->setYRange(std::log(0.005), std::log(0.1));
    Eigen::MatrixXd rows(4, 4);
    // Two isobars of two rows each, in rising order of pressure; the damaged case below breaks
    // just this order. An empty string from setIsobarResiduals means the table was accepted.
    rows << 1e6, 300, 0.040, 0.010,  //
        1e6, 320, 0.044, 0.020,      //
        2e6, 320, 0.020, 0.050,      //
        2e6, 360, 0.024, 0.030;
    ASSERT_EQ(viscosity.setIsobarResiduals(rows), "");
    // The same equation with its table cleared by an empty matrix. It serves as the equation
    // without a table here and as the expected result for the damaged documents.
    Chebyshev series = viscosity;
    ASSERT_EQ(series.setIsobarResiduals(Eigen::MatrixXd()), "");
    auto doc = full_document();
    doc.setEquation("visc_Tv_V", viscosity);
    doc.setEquation("cond_Tv_V", series);
    const std::string text = doc.text();
    // First and last position agree, so the name occurs no more than once although two equations
    // were written. That the table is there shows when it is read back.
    EXPECT_EQ(text.find("isobar_residuals"), text.rfind("isobar_residuals")) << "the series alone writes no table";

    const Equations r = read_text(text);
    const auto read = std::dynamic_pointer_cast<Chebyshev>(r.visc_Tv_V);
    const auto plain = std::dynamic_pointer_cast<Chebyshev>(r.cond_Tv_V);
    ASSERT_TRUE(read && plain);
    EXPECT_TRUE(read->equals(viscosity));
    EXPECT_EQ(read->isobarResiduals().rows(), rows);
    EXPECT_TRUE(plain->isobarResiduals().empty());
    // The first two points are rows of the table and the third lies between them. The loaded
    // equation must give exactly the value of the original, and a value other than the series
    // alone, which proves that the table is used.
    for (const auto& [T, v] : {std::pair{300.0, 0.040}, std::pair{320.0, 0.020}, std::pair{330.0, 0.03}}) {
        double a = 0, b = 0, c = 0;
        ASSERT_EQ(read->evaluate(T, v, a), 0);
        ASSERT_EQ(viscosity.evaluate(T, v, b), 0);
        ASSERT_EQ(plain->evaluate(T, v, c), 0);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, c);
    }

    // Damaged: the isobars out of order, or no matrix record at all.
    for (const char* damage : {"rows", "kind"}) {
        auto damaged = full_document();
        damaged.setEquation("visc_Tv_V", viscosity);
        auto& member = damaged.document()["equations"]["visc_Tv_V"]["isobar_residuals"];
        // Raising the first pressure to 3e6 puts the rows in the order 3e6, 1e6, 2e6, 2e6. The
        // other case replaces the matrix record with a plain integer.
        if (std::string(damage) == "rows")
            member["data"][0][0].SetDouble(3e6);
        else
            member.SetInt(5);
        // A new capture for each pass, so the message of the first damage cannot satisfy the check
        // for the second.
        LogCapture log;
        const Equations d = read_text(damaged.text());
        const auto e = std::dynamic_pointer_cast<Chebyshev>(d.visc_Tv_V);
        ASSERT_TRUE(e) << damage;
        EXPECT_TRUE(e->isobarResiduals().empty()) << damage;
        EXPECT_TRUE(e->equals(series)) << damage;
        EXPECT_TRUE(log.contains("The residual table of equation \"visc_Tv_V")) << damage;
        EXPECT_TRUE(d.p_Tv_L) << damage << ": the rest of the document is read";
    }
}
