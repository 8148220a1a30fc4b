unit Scv.Controls.Gauge;

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Classes, Vcl.Controls, Vcl.Graphics;

type
  TGaugeKind = (gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle, gkText);
  TGaugeChangeEvent = procedure(Sender: TObject; OldValue, NewValue: Integer) of object;
  TGaugeFormatEvent = procedure(Sender: TObject; Value: Integer; var Text: string) of object;

  TCustomGauge = class(TGraphicControl)
  private
    FMinValue: Integer;
    FMaxValue: Integer;
    FProgress: Integer;
    FKind: TGaugeKind;
    FShowText: Boolean;
    FForeColor: TColor;
    FOnChange: TGaugeChangeEvent;
    FOnFormatText: TGaugeFormatEvent;
    procedure SetProgress(Value: Integer);
    procedure SetKind(Value: TGaugeKind);
    procedure CMFontChanged(var Message: TMessage); message CM_FONTCHANGED;
    procedure WMEraseBkgnd(var Message: TWMEraseBkgnd); message WM_ERASEBKGND;
  protected
    procedure Paint; override;
    procedure PaintBackground(Canvas: TCanvas); virtual;
    procedure PaintAsBar(Canvas: TCanvas; const R: TRect); virtual;
    procedure PaintAsPie(Canvas: TCanvas; const R: TRect); virtual; abstract;
    procedure DoChange(OldValue: Integer); dynamic;
    function FormatText(Value: Integer): string; virtual;
    property Kind: TGaugeKind read FKind write SetKind default gkHorizontalBar;
    property ShowText: Boolean read FShowText write FShowText default True;
    property OnFormatText: TGaugeFormatEvent read FOnFormatText write FOnFormatText;
  public
    constructor Create(AOwner: TComponent); override;
    procedure AddProgress(Value: Integer);
    function PercentDone: Integer;
    property Progress: Integer read FProgress write SetProgress;
  published
    property MinValue: Integer read FMinValue write FMinValue default 0;
    property MaxValue: Integer read FMaxValue write FMaxValue default 100;
    property ForeColor: TColor index 1 read FForeColor write FForeColor stored True;
    property OnChange: TGaugeChangeEvent read FOnChange write FOnChange;
  end;

  TGauge = class(TCustomGauge)
  protected
    procedure PaintAsPie(Canvas: TCanvas; const R: TRect); override;
  published
    property Align;
    property Anchors;
    property Color;
    property Font;
    property Kind;
    property ShowText;
    property Visible;
    property OnClick;
    property OnFormatText;
    property OnMouseDown;
  end;

  TGaugeClass = class of TCustomGauge;

procedure Register;

implementation

procedure Register;
begin
  RegisterComponents('Scivet', [TGauge]);
end;

end.
