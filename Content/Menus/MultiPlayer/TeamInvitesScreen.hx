import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The invitations that teams sent the player: each team may be looked at, and the invitations are answered in the
	currency bar's invitations pop-up, where the player's own team may also be left. **/
class TeamInvitesScreen extends Screen {
	static inline var LIST_WIDTH = 700;
	static inline var ROWS_SHOWN = 7;
	static inline var SMALL_BUTTON = 130;

	public function new() super("menu_mp_team_invites");

	override function build():Void {
		backdrop();
		Ui.title(this, "INVITATIONS");
		final box = new Sprite();
		box.addChild(new Panel(LIST_WIDTH, 2 * Ui.PAD + ROWS_SHOWN * Ui.ROW_HEIGHT));
		final answer:Dynamic = Natives.call.CBMenu_TeamInvites_GetInvitations();
		final list:Array<Dynamic> = answer == null ? null : answer.invitationsArr;
		final count = list == null ? 0 : list.length;
		var shown = 0;
		// The list may have holes where an invitation carries no team.
		for (i in 0...count) {
			final invitation:Dynamic = list[i];
			if (invitation == null || shown == ROWS_SHOWN)
				continue;
			row(box, invitation, i, Ui.PAD + shown * Ui.ROW_HEIGHT);
			shown++;
		}
		if (shown == 0)
			Ui.paragraph(box, "No team has invited you.", Ui.PAD, Ui.PAD, LIST_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK_MUTED,
				"invitesNotice");
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 80, "invitations");
		final answerAll = new Button("btnAnswerInvitations", Natives.call.CBMenu_Team_HasClan() == true ? "MY TEAM" : "ANSWER",
			() -> Natives.call.CBTeam_OpenPopupTeamInvites(), 260);
		answerAll.enabled = shown > 0 || Natives.call.CBMenu_Team_HasClan() == true;
		Ui.put(this, answerAll, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - Look.BUTTON_HEIGHT);
		Ui.back(this);
	}

	function row(box:Sprite, invitation:Dynamic, index:Int, y:Float):Void {
		final plate = new Sprite();
		plate.addChild(new Panel(LIST_WIDTH - 2 * Ui.PAD, Ui.ROW_HEIGHT - 8, Look.PANEL_RAISED, 0.9));
		Ui.line(plate, Ui.text(invitation.clan_name), 12, 12, LIST_WIDTH - 2 * Ui.PAD - SMALL_BUTTON - 40, Look.TEXT, Look.INK, true,
			"invitation" + index);
		final id = Ui.text(invitation.invitation_id);
		Ui.put(plate, new Button("btnViewInvitation" + index, "VIEW", () -> {
			Natives.call.CBTeam_TeamView_InitTeamInfo({invitation_id: id, clan_id: "", get_members: true});
			Ui.go(MultiPlayer.TEAM_VIEW);
		}, SMALL_BUTTON, 44), LIST_WIDTH - 2 * Ui.PAD - SMALL_BUTTON - 10, 5);
		Ui.put(box, plate, Ui.PAD, y, "invitationRow" + index);
	}

	@:keep public function FCB_onTeamInvitationsRefreshed(ok:Bool):Void if (isOpen()) refresh();

	@:keep public function FCB_onTeamLeave(ok:Bool):Void if (isOpen()) refresh();

	@:keep public function FCB_onTeamDeleted(ok:Bool):Void if (isOpen()) refresh();
}
