unit Gauges;

{ A round gauge control for dashboards. }

interface

uses
  Classes, Controls, Graphics;

type
  TGaugeStyle = (gsArc, gsNeedle, gsBar);

  TGaugeValueEvent = procedure(Sender: TObject; var Value: Double) of object;

  TCustomGauge = class(TGraphicControl)
  private
    FMin, FMax, FValue: Double;
    FStyle: TGaugeStyle;
    FOnChange: TNotifyEvent;
    FOnValidate: TGaugeValueEvent;
    procedure SetValue(AValue: Double);
  protected
    procedure Paint; override;
    procedure PaintFace(ACanvas: TCanvas; const ARect: TRect); virtual; abstract;
    procedure PaintNeedle(ACanvas: TCanvas; Angle: Double); virtual;
    function ValueToAngle(AValue: Double): Double;
    property Style: TGaugeStyle read FStyle write FStyle default gsArc;
  public
    constructor Create(AOwner: TComponent); override;
    procedure SetRange(AMin, AMax: Double);
    function Percent: Double;
    property Value: Double read FValue write SetValue;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

  TGauge = class(TCustomGauge)
  protected
    procedure PaintFace(ACanvas: TCanvas; const ARect: TRect); override;
  published
    property Align;
    property Style;
    property Value;
    property OnValidate: TGaugeValueEvent read FOnValidate write FOnValidate;
    property OnClick;
  end;

function GaugeColor(Percent: Double): TColor;
procedure DrawTicks(ACanvas: TCanvas; const ARect: TRect;
  Count: Integer;
  Color: TColor = clBlack);

implementation

end.
