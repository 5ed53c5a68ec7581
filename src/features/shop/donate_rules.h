#pragma once

// The donation fund's rules that the donation page and its TV view share: the amount typed, the reward, the
// amount check and its text, the goal chosen by itself, the amounts the TV offers, the percent shown and the
// texts of failed donation calls. Pure functions; they accept any input and throw nothing.
//
//     const qint64 amount = donateAmountOf(field.text);          // "50.000 đ" → 50000
//     if (!donateAmountAccepted(amount, fund)) error = donateRangeText(fund);

#include "data/donations/donation.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>
#include <optional>

namespace tavirelo::donate {

// The ASCII digits of the text read as a whole number; 0 when there are none or too many.
qint64 donateAmountOf(const QString& text);

// Linh thạch for the amount: whole steps of the fund times the linh thạch per step; 0 for a step below 1.
qint64 donateReward(qint64 amount, const DonateProgress& fund);

// From the minimum to the maximum, both included, and a whole number of steps (a step below 1 sets no
// such rule).
bool donateAmountAccepted(qint64 amount, const DonateProgress& fund);

// "Nhập số tiền từ 10.000 đ đến 50.000.000 đ, là bội của 1.000 đ."
QString donateRangeText(const DonateProgress& fund);

// The chosen goal after a read of the fund: none when no open goal has it; the only open goal when none
// was chosen.
std::optional<QString> reconcileDonateGoal(const QList<DonateGoal>& goals, const std::optional<QString>& chosen);

// The first goal with that key, among all goals.
std::optional<DonateGoal> donateGoalOf(const QList<DonateGoal>& goals, const std::optional<QString>& key);

// Of 20.000, 50.000, 100.000, 200.000 and 500.000 đ those the fund accepts (none for a step below 1), else
// the minimum alone.
QList<qint64> tvDonateAmountOptions(const DonateProgress& fund);

// The chosen amount when offered, else 50.000 when offered, else the first option.
qint64 tvDonateEffectiveAmount(const std::optional<qint64>& chosen, const QList<qint64>& options);

// The percent without decimals when whole, else with one: 120 → "120", 33.333 → "33.3".
QString donatePercentText(double percent);

// The user text for any failure of a donation call.
QString donateErrorMessage(const std::exception_ptr& error);

// Whether a failed create means the fund or a goal closed meanwhile, so that the fund is read again.
bool donateClosedFailure(const std::exception_ptr& error);

}  // namespace tavirelo::donate
